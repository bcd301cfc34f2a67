#pragma once

#include "platform/Singleton.h"

#include <string>

/// Opens web pages inside the app for the VIP offer's links; there is no web view on the desktop.
class WebViewHandler : public Singleton<WebViewHandler> {
public:
    /// Shows `url` in a web view: on the desktop it only logs that it cannot.
    void openURL(const std::string& url);
};

#pragma once

#include "engine/core/component.h"

#include <string>

/// A test screen whose button opens `m_url` in the web view.
class WebViewTestScene : public engine::Component {
public:
    /// The address the button opens.
    std::string m_url;

    /// Bound to the screen's buttons; only "ViewWebsite" does something.
    void OnButtonClick(const std::string& buttonName);
};

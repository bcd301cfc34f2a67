/*
 * Outside Android, a request only logs that no web view opens.
 */
#include "platform/WebViewHandler.h"

#include "engine/core/log.h"

void WebViewHandler::openURL(const std::string& /*url*/) {
#if !defined(__ANDROID__)
    engine::log::info("WebViewHandler:: Cannot open WebView in Editor.");
#endif
}

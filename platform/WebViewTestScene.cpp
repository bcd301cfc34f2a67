/*
 * Filters clicks by button name and, on Android builds, opens the address through a handler
 * created on demand; other builds log a line.
 */
#include "platform/WebViewTestScene.h"

#include "engine/core/log.h"
#include "platform/WebViewHandler.h"

void WebViewTestScene::OnButtonClick(const std::string& buttonName) {
    if (buttonName != "ViewWebsite") {
        return;
    }
#if defined(__ANDROID__)
    WebViewHandler::Instance.orCreate(world()).openURL(m_url);
#else
    engine::log::info("WebViewTestScene:: Cannot view WebView in Editor.");
#endif
}

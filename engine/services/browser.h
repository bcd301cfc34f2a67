#pragma once

#include <string_view>

namespace engine {

/// True when `url` is an absolute http or https address without spaces or control characters.
bool isBrowsableUrl(std::string_view url);

/// Opens `url` in the desktop's browser: the command of setting "browser.command" (default
/// "xdg-open") is started directly, without a shell, with the address as its only argument (in the
/// browser build: a new tab of the page's browser). Anything but an http or https address is refused
/// with a log line. True when the command started.
bool openInBrowser(std::string_view url);

/// The platform's half of `openInBrowser`, for an address that passed its filter.
bool openBrowsableUrl(const std::string& url);

} // namespace engine

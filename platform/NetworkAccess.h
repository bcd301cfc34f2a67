#pragma once

#include <functional>
#include <string>
#include <string_view>

/// The ways out of the app: the device's network access and the studio's social page.
struct NetworkAccess {
    /// Setting that holds the social page's address.
    static constexpr const char* kSocialPageSetting = "social.page";

    /// Whether the device can reach the network (the real check unless a test replaces it).
    static std::function<bool()> reachable;
    /// Opens an address in the browser through the safe opener (replaceable for tests).
    static std::function<bool(std::string_view)> openPage;

    /// The social page's address: the setting, or the studio's default page.
    static std::string socialPageAddress();
};

#include "engine/services/desktop_host.h"

#include "engine/core/world.h"
#include "engine/services/ad_overlay.h"

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

void DesktopHost::send(std::string_view message) {
    const auto request = nlohmann::json::parse(message, nullptr, false);
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
        return;
    }
    const auto& cmd = request["cmd"].get_ref<const std::string&>();
    World* world = World::current();
    if ((cmd != "6" && cmd != "7") || !world || overlay_) {
        return;
    }
    const bool rewarded = cmd == "6";
    overlay_ =
        AdOverlay::show(*world, rewarded ? AdOverlay::Kind::RewardedVideo : AdOverlay::Kind::Interstitial,
                        rewarded ? rewardedSeconds_ : interstitialSeconds_, [this, rewarded](bool completed) {
                            reply(rewarded ? "8" : "9", rewarded ? completed : true);
                        });
}

void DesktopHost::reply(const char* cmd, bool success) {
    if (inbox_) {
        inbox_->post(std::string(R"({"cmd":")") + cmd + R"(","flag":")" + (success ? "1" : "0") + R"("})");
    }
}

} // namespace engine

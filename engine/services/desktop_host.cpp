/*
 * Answers advert requests on the desktop: send() reads a JSON command, decides whether an advert
 * may appear and starts an AdOverlay, whose callback posts the reply. The current overlay, its
 * kind and the two interstitial times carry over between requests.
 */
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
    if (cmd != "6" && cmd != "7") {
        return;
    }
    const bool rewarded = cmd == "6";
    World* world = World::current();
    if (!world) {
        reply(rewarded, false);
        return;
    }
    if (AdOverlay* current = overlay_.get()) {
        if (current->covering()) {
            reply(rewarded, false);
            return;
        }
        // Still waiting to appear: the newer request goes first.
        current->withdraw();
        overlay_.reset();
        // A withdrawn interstitial was never seen, so its time is taken back: with one accepted at
        // 200 and the withdrawn one at 300, the gap counts from 200 again.
        if (!overlayRewarded_) {
            lastInterstitial_ = previousInterstitial_;
        }
        // withdraw() reports nothing, so the old request is answered here, by its own kind and not
        // the new one's.
        reply(overlayRewarded_, false);
    }
    const double now = world->time().time;
    if (!rewarded) {
        if (!interstitialAllowed(now)) {
            reply(false, false);
            return;
        }
        previousInterstitial_ = lastInterstitial_;
        lastInterstitial_ = now;
    }
    overlayRewarded_ = rewarded;
    // A skipped interstitial still counts as shown and replies "1". The callback uses this host,
    // which must outlive the overlay.
    overlay_ = AdOverlay::show(
        *world, rewarded ? AdOverlay::Kind::RewardedVideo : AdOverlay::Kind::Interstitial,
        rewarded ? rewardedSeconds_ : interstitialSeconds_,
        [this, rewarded](bool completed) { reply(rewarded, rewarded ? completed : true); },
        rewarded ? 0.0f : pacing_.delay);
}

bool DesktopHost::interstitialAllowed(double now) const {
    // The small tolerance absorbs rounding at the limits. The initial minus infinity makes the
    // first gap infinite, leaving only firstAfter to satisfy.
    return now + 1e-6 >= pacing_.firstAfter && now - lastInterstitial_ + 1e-6 >= pacing_.minimumGap;
}

void DesktopHost::reply(bool rewarded, bool success) {
    if (inbox_) {
        inbox_->post(std::string(R"({"cmd":")") + (rewarded ? "8" : "9") + R"(","flag":")" +
                     (success ? "1" : "0") + R"("})");
    }
}

} // namespace engine

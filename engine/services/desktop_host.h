#pragma once

#include "engine/core/ref.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/native_host.h"

namespace engine {

/// The desktop's advert host: a show-video request ("cmd" "6") plays a rewarded overlay in the running
/// world and replies {"cmd":"8","flag":"1"} when it was watched to the end, "0" when closed early; a
/// show-interstitial request ("cmd" "7") plays a skippable overlay and replies {"cmd":"9","flag":"1"}
/// when it goes. Other commands are accepted and ignored. One advert at a time.
class DesktopHost : public NativeHost {
public:
    /// Countdown lengths in seconds.
    explicit DesktopHost(float rewardedSeconds = 5.0f, float interstitialSeconds = 3.0f)
        : rewardedSeconds_(rewardedSeconds), interstitialSeconds_(interstitialSeconds) {}

    void setListener(std::shared_ptr<HostInbox> inbox) override { inbox_ = std::move(inbox); }
    void send(std::string_view message) override;

private:
    void reply(const char* cmd, bool success);

    float rewardedSeconds_;
    float interstitialSeconds_;
    std::shared_ptr<HostInbox> inbox_;
    Ref<AdOverlay> overlay_; // the advert on screen, if any
};

} // namespace engine

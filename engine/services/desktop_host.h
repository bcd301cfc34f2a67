#pragma once

#include "engine/core/ref.h"
#include "engine/services/ad_overlay.h"
#include "engine/services/native_host.h"

#include <limits>

namespace engine {

/// When the desktop host may show interstitials, in seconds of play.
struct InterstitialPacing {
    float firstAfter = 180; ///< none before this much play
    float minimumGap = 90;  ///< at least this much play between two
    float delay = 0.8f;     ///< an accepted one appears this long after the request
};

/// The desktop's advert host: a show-video request ("cmd" "6") plays a rewarded overlay in the running
/// world and replies {"cmd":"8","flag":"1"} when it was watched to the end, "0" when closed early; a
/// show-interstitial request ("cmd" "7") plays a skippable overlay and replies {"cmd":"9","flag":"1"}
/// when it goes. Other commands are accepted and ignored.
///
/// As an advert network does, it paces interstitials by the time played (the world's game time): none
/// in the first minutes of a run, at most one per gap, each a moment after it was asked for so that
/// what was on screen stays seen. Every request gets exactly one reply: an interstitial it will not
/// show, and any request while an advert is on screen, is answered at once as not shown ("flag" "0").
/// A request while an interstitial still waits to appear takes its place; the waiting one is answered
/// as not shown.
class DesktopHost : public NativeHost {
public:
    /// Countdown lengths in seconds.
    explicit DesktopHost(float rewardedSeconds = 5.0f, float interstitialSeconds = 3.0f,
                         InterstitialPacing pacing = InterstitialPacing())
        : rewardedSeconds_(rewardedSeconds), interstitialSeconds_(interstitialSeconds), pacing_(pacing) {}

    void setListener(std::shared_ptr<HostInbox> inbox) override { inbox_ = std::move(inbox); }
    void send(std::string_view message) override;

private:
    void reply(bool rewarded, bool success);
    bool interstitialAllowed(double now) const;

    float rewardedSeconds_;
    float interstitialSeconds_;
    InterstitialPacing pacing_;
    std::shared_ptr<HostInbox> inbox_;
    Ref<AdOverlay> overlay_; // the advert on screen or about to appear, if any
    bool overlayRewarded_ = false;
    double lastInterstitial_ = -std::numeric_limits<double>::infinity(); // game time it was accepted
    double previousInterstitial_ = lastInterstitial_;
};

} // namespace engine

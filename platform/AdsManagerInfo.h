#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/single_instance.h"
#include "engine/services/native_host.h"
#include "platform/ExActivityListener.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The game's side of the native advert host: sends it JSON commands, receives its replies through
/// an ExActivityListener and runs the one pending success callback on a successful close. Lives for
/// the whole run of the app; a later copy destroys itself.
class AdsManagerInfo : public engine::Component {
public:
    /// The bridge; set when it is created.
    static inline engine::SingleInstance<AdsManagerInfo> Instance;

    /// The native host the messages go to.
    engine::NativeHost* jo = nullptr;
    /// The single pending success callback; empty when none.
    std::function<void()> onRewardedSuccessful;
    /// The initialise message has been sent.
    bool hasInit = false;

    void awake() override;
    void update() override;
    void onDestroy() override;

    /// Requests a rewarded video; `onSuccessful` runs once if it is watched to the end.
    void PlayAdsVideo(std::function<void()> onSuccessful);
    /// Requests an interstitial; `onSuccessful` runs once on a successful close.
    void AddInsertScreenAds(std::function<void()> onSuccessful);
    /// Requests the banner shown.
    void ShowBanner(std::function<void()> onSuccessful);
    /// Requests the banner hidden.
    void HideBanner(std::function<void()> onSuccessful);
    /// Runs and clears the pending callback (an entry point for the host).
    void ReceiveVideoReward();
    /// Handles one reply text of the host.
    void ReceiveJavaMessage(const std::string& mes);
    /// Asks the remote switch endpoint for the advert switches, then initialises. Start it with
    /// startRoutine; nothing in the game does.
    engine::Routine RequestServer();
    /// The last RequestServer got an answer (its switches are applied); false while none came.
    bool serverAnswered = false;

    /// Sends the initialise message once per run of the app.
    void checkInit();
    /// Writes the pairs as one compact JSON object, in this order, and sends it to the host.
    void sendToNative(const std::vector<std::pair<std::string, std::string>>& pairs);
    /// Applies a remote switch response body (a JSON string holding the JSON object); a body of any
    /// other form changes nothing.
    void applySwitches(const std::string& body);

private:
    void request(int cmd, std::function<void()> onSuccessful);

    std::unique_ptr<ExActivityListener> listener_;
};

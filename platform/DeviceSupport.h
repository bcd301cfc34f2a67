#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/single_instance.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AdaptedHud;

/// App-wide device duties: frame rate, tall-screen layout and camera size, the praise texts kept
/// across levels, the runs of this app start, memory release after scene loads and the VIP gift
/// check. Lives for the whole run of the app; a later copy destroys itself.
class DeviceSupport : public engine::Component {
public:
    /// Height over width above which a screen counts as tall.
    static constexpr float kLongScreenAspect = 1.9f;
    /// Height over width of the screen the camera size 8 is made for (16:9).
    static constexpr float kReferenceAspect = 1.7777778f;
    /// Hours between two VIP gifts.
    static constexpr double kGiftIntervalHours = 18.0;

    /// The one device support object.
    static inline engine::SingleInstance<DeviceSupport> Instance;

    /// Screen height / width > 1.9.
    bool longDevice = false;
    /// The praise texts in shuffled order, kept across levels.
    std::vector<std::string> InspirationTexts = std::vector<std::string>(22);
    /// The praise texts have been taken from the HUD and shuffled once.
    bool InspireTextShuffled = false;
    /// Runs ended since the app started.
    int GamesPlayed = 0;
    /// The current scene's HUD.
    engine::Ref<AdaptedHud> GCC;
    /// Kept by the level-end panel's rating rule.
    bool showRateOnNextSession = false;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    /// Once per level, after GCC is set: praise texts, tall-screen layout and camera size.
    void setUpDeviceSupport();
    /// Shuffles InspirationTexts in place.
    void ReshuffleInspireText();
    /// Stores the current moment in "sysString".
    void SaveCurrentTime();
    /// Hours since the moment in "sysString"; nothing when it is empty or unreadable.
    std::optional<double> CalculateTimeSpan() const;

    /// The main camera's orthographic size for a screen of this height / width.
    static float CameraSizeFor(float aspect);

private:
    std::uint64_t sceneListener_ = 0;
};

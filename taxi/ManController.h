#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/render/sprite.h"

#include <cstdint>
#include <string>

class GameCanvasControl;
class IndexControl;
class LastDestinationView;
class SpriteAnimator;
class TargetWalker;

/// A passenger: waits at its pick-up point, walks to the taxi and gets in, gets out at its drop-off
/// point and walks to the building, where the taxi is paid.
class ManController : public engine::Component {
public:
    /// The walking animation.
    engine::Ref<SpriteAnimator> animator;
    /// The walk routine moves the passenger.
    bool walking = false;
    /// The passenger is in (or has been in) the taxi.
    bool PickedByCar = false;
    /// Walking speed, units per second.
    float speed = 2;
    /// Where the passenger walks to at its drop-off point; its flags place the pop-ups.
    engine::Ref<IndexControl> ManDropPoint;
    /// Short pop-up (praise, or a short destination text).
    const engine::Template* InspireText = nullptr;
    /// Long pop-up for destination texts of 15 characters or more.
    const engine::Template* LastLocationInspireText = nullptr;
    /// The last destination.
    engine::Ref<LastDestinationView> LDC;
    /// The taxi.
    engine::Ref<TargetWalker> Car;
    /// Portrait shown in the call pop-up.
    engine::Sprite popUpManSprite;
    /// The HUD.
    engine::Ref<GameCanvasControl> GCC;
    /// The passenger's number, equal to its pick-up point's.
    std::int32_t Index = 0;

    void start() override;
    /// Boarding (the taxi) and alighting (drop detector, drop point).
    void onTriggerEnter(engine::Collider& other) override;

    /// Walks to where the taxi stands now.
    void walk();
    /// Gets out of the taxi and walks to the drop point.
    void walkTowardsDropPoint();
    /// The door sounds.
    void PlayDoorOpenSound();
    void playDoorCloseSound();

    /// The destination text shown when the last passenger boards.
    std::string destinationText() const;

private:
    engine::Routine walkRoutine(engine::Vec3 destination);
    void startWalk(engine::Vec3 destination);
    void stopWalk();
    void board();
    void alight();
    void showDestinationPopUp();
    /// A pop-up from `source` placed at `at`, parented to `parent`, its text at sorting order 9.
    engine::GameObject& createPopUp(const engine::Template& source, engine::Vec3 at, float rotation,
                                    engine::Transform& parent, const std::string& text);

    engine::RoutineHandle walkHandle_;
};

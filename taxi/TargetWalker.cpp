/*
 * Moves a vehicle along the road's point lists in fixed physics steps, either as the player's taxi
 * (Character set) or as traffic at the constant EnemyCarSpeed. For the taxi, a step first derives
 * m_speed from the touch and stop flags; MoveTarget then turns the speed into progress on the
 * current leg, and chooseNextRoad supplies the next piece when the points run out. Trigger lines
 * set pickUpAction, dropAction and stopAction, which the speed model and StopActivity read, so a
 * drop line has to be crossed before its stop line. The finish and crash sequences set
 * LevelComplete and GameOver, which change or block later reactions.
 */
#include "taxi/TargetWalker.h"

#include "audio/AudioManager.h"
#include "audio/HapticFeedback.h"
#include "engine/core/application.h"
#include "engine/core/math.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/world_text.h"
#include "engine/store/pref_store.h"
#include "platform/TimerManager.h"
#include "screens/GameCanvasControl.h"
#include "screens/ProgresBarControl.h"
#include "shared/FollowPath.h"
#include "shared/LastDestinationView.h"
#include "shared/PathPoints.h"
#include "shared/RoadSegments.h"
#include "taxi/Cam.h"
#include "taxi/ManController.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Vec3;

namespace {

/// Normalised linear interpolation between two rotations about the screen axis (shortest way),
/// as degrees in (-180, 180].
float nlerpDegrees(float from, float to, float t) {
    // Half angles turn both rotations into quaternions (w, z) about the screen axis, the form in
    // which the blend is done.
    const float a = from * engine::kDegToRad * 0.5f;
    const float b = to * engine::kDegToRad * 0.5f;
    float bw = std::cos(b), bz = std::sin(b);
    const float aw = std::cos(a), az = std::sin(a);
    // A quaternion and its negative are the same rotation; flipping on a negative dot product
    // picks the nearer one. From 170 to -170 at t = 0.5 this gives 180, the short way round, where
    // the unflipped blend would give 0.
    if (aw * bw + az * bz < 0) {
        bw = -bw;
        bz = -bz;
    }
    // The blend is not scaled back to unit length, because atan2 depends only on the ratio of z to
    // w.
    const float w = aw + (bw - aw) * t;
    const float z = az + (bz - az) * t;
    return engine::deltaAngle(0, 2 * std::atan2(z, w) * engine::kRadToDeg);
}

/// Unsigned angle in degrees between a 2D direction and the up axis; 0 for a zero direction.
float angleFromUp(Vec3 d) {
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len < 1e-15f) {
        return 0;
    }
    // Rounding can push the quotient slightly past 1, where acos returns NaN, hence the clamp.
    return std::acos(std::clamp(d.y / len, -1.0f, 1.0f)) * engine::kRadToDeg;
}

// Null when there is no main camera or when its object carries no Cam, so callers test the result.
Cam* mainCam(const engine::World& world) {
    engine::Camera* camera = engine::Camera::main(world);
    return camera ? camera->gameObject().getComponent<Cam>() : nullptr;
}

// Does nothing when no audio manager exists, which lets game logic call it without a check.
void playSound(const char* name, float volume) {
    if (AudioManager* audio = AudioManager::Instance.get()) {
        audio->playSFX(name, volume);
    }
}

// Switches a line's trigger off once it has been handled, so that the taxi cannot set it off a
// second time.
void disableBox(engine::GameObject& object) {
    if (auto* box = object.getComponent<engine::BoxCollider>()) {
        box->setEnabled(false);
    }
}

} // namespace

// thisCar is set here rather than in start because the other methods use it without a null check.
void TargetWalker::awake() {
    engine::Application::setTargetFrameRate(60);
    thisCar = &transform();
}

void TargetWalker::start() {
    // The taxi takes its path from the Roads children. Other walkers use the m_pathController they
    // were given and leave m_running alone, so they stand still until it is set.
    if (Character) {
        turnOfflight();
        chooseNextRoad();
        physicBody = engine::Ref<engine::Rigidbody>(gameObject().getComponent<engine::Rigidbody>());
        return;
    }
    previousPosition = thisCar->position();
    if (FollowPath* path = m_pathController.get()) {
        m_list = path->berzierPoints();
        m_time = 0;
        m_lastStartPoint = thisCar->position();
        m_lastStartRotation = thisCar->rotation();
        // The first leg runs from wherever the vehicle stands to the first point, so it need not
        // be placed exactly on the path.
        m_currentDistance = m_list.empty() ? 0 : engine::distance(thisCar->position(), m_list.front());
    }
    physicBody = engine::Ref<engine::Rigidbody>(gameObject().getComponent<engine::Rigidbody>());
}

void TargetWalker::chooseNextRoad() {
    engine::Transform* roads = Roads.get();
    // nextRoad is the index of the piece to enter next. Running past the last child, or having no
    // Roads at all, ends the drive here.
    if (!roads || nextRoad < 0 || static_cast<std::size_t>(nextRoad) >= roads->childCount()) {
        m_running = false;
        return;
    }
    previousPosition = thisCar->position();
    PathPoints* piece =
        roads->getChild(static_cast<std::size_t>(nextRoad)).gameObject().getComponent<PathPoints>();
    m_pathController = piece ? piece->m_pathController : engine::Ref<FollowPath>();
    // The piece just left has its follow path destroyed. Entering piece 3 therefore disposes of
    // the path of piece 2, while piece 0 has no predecessor.
    if (nextRoad > 0) {
        if (auto* previous = roads->getChild(static_cast<std::size_t>(nextRoad - 1))
                                 .gameObject()
                                 .getComponent<PathPoints>()) {
            previous->DestroyTheFollowPath();
        }
    }
    nextRoad += 1;
    // Clearing first means that a piece without a path leaves an empty list, on which MoveTarget
    // returns early instead of following old points.
    m_list.clear();
    if (FollowPath* path = m_pathController.get()) {
        m_list = path->berzierPoints();
        m_time = 0;
        m_lastStartPoint = thisCar->position();
        m_lastStartRotation = thisCar->rotation();
        m_currentDistance = m_list.empty() ? 0 : engine::distance(m_lastStartPoint, m_list.front());
        m_currentNode = 0;
    }
}

void TargetWalker::fixedUpdate() {
    const float dt = world().time().deltaTime;
    // The panel waits until 3 units have been driven. DontShowLocation then keeps it from being
    // shown again at the next step.
    if (!DontShowLocation && m_running && DistanceTraveled >= 3 && Character) {
        DontShowLocation = true;
        if (GameCanvasControl* hud = GameCanvasControl::Instance) {
            hud->showPickUpPanel(0);
        }
    }
    // Traffic skips touch, lights, sound and skid marks, and has its speed reset to EnemyCarSpeed
    // at each step.
    if (!Character) {
        m_speed = EnemyCarSpeed;
        MoveTarget();
        return;
    }
    // PressedSinceStep catches a tap that began and ended between two physics steps. It is cleared
    // once read, so such a tap counts for one step.
    const bool touching = TouchDetected || PressedSinceStep;
    PressedSinceStep = false;
    if (AudioManager* audio = AudioManager::Instance.get()) {
        if (touching && !stopAction && !pickUpAction && m_speed > m_MinSpeed && !GameOver && !LevelComplete) {
            audio->OnCarSpeedUp();
        } else {
            audio->OnCarSpeedDown();
        }
    }
    // After the finish the taxi keeps rolling without input, at 3 units per second at most; a
    // slower taxi is not sped up.
    if (LevelComplete) {
        if (m_speed >= 3) {
            m_speed = 3;
        }
    } else if (!cityPanelShown && !touching) {
        // Until the level's first touch the taxi stands at the start, lit, under the home screen.
        m_speed = 0;
        turnONlight();
    } else if (touching && !stopAction) {
        turnOfflight();
        if (!cityPanelShown) {
            cityPanelShown = true;
            if (GameCanvasControl* hud = GameCanvasControl::Instance) {
                hud->HideCityPanel();
            }
        }
        // With the default rate of 10 and a step of 0.02 s, a hold adds 0.2 per step until
        // m_MaxSpeed caps it.
        m_speed += accelarateRate * dt;
        if (m_speed >= m_MaxSpeed) {
            m_speed = m_MaxSpeed;
        }
        // Speeding up ends the skid: the marks stay behind on the road, and clearing the flag lets
        // the next braking lay a new pair.
        detachSkidMarks();
        skidSpwned = false;
        // During the approach to a stop the flag is kept, so that PickUpActivity does not lay a
        // second pair for the same stop.
        if (!pickUpAction) {
            skidForPickUp = false;
        }
    } else if (m_speed != 0) {
        turnONlight();
        // Braking has a part proportional to speed and a fixed part of 20. At speed 10 with the
        // default rate of 2 that is 40 per second, or 0.8 in a step of 0.02 s.
        m_speed = m_speed - dt * (decclerateRate * m_speed + 20);
        if (!skidSpwned && m_speed >= 5) {
            spawnSkidMarks();
        }
        // Letting go slows the taxi to m_MinSpeed but does not halt it. A full halt comes from
        // StopActivity, and the test for a non-zero speed above keeps this floor from setting a
        // halted taxi moving again.
        if (m_speed <= m_MinSpeed) {
            detachSkidMarks();
            skidSpwned = false;
            m_speed = m_MinSpeed;
        }
    }
    MoveTarget();
}

bool TargetWalker::WaitsForHold() const {
    // At a stop the taxi waits for its passenger; a hold moves it only once the stop is over.
    return cityPanelShown && m_running && !GameOver && !LevelComplete && !stopAction && m_speed == 0 &&
           !TouchDetected && !PressedSinceStep;
}

void TargetWalker::MoveTarget() {
    const float dt = world().time().deltaTime;
    // Distance is measured from the positions actually reached between two calls, not from
    // m_speed, and is counted even when the vehicle does not advance.
    DistanceTraveled += engine::distance(thisCar->position(), previousPosition);
    previousPosition = thisCar->position();
    if (!m_running || m_list.empty()) {
        return;
    }
    // A leg of length 0 is covered at once, whatever the speed (also at 0, so the progress stays a number).
    m_time = m_currentDistance > 0 ? std::clamp(m_time + dt * m_speed / m_currentDistance, 0.0f, 1.0f) : 1.0f;
    FollowPath* path = m_pathController.get();
    // At most one leg ends per step, and progress beyond 1 is dropped. At speed 5, a step of 0.02
    // s adds 0.2 on a leg of 0.5 units, so the leg takes five steps.
    if (m_time >= 1) {
        m_time = 0;
        // The new leg starts from the vehicle's present position and heading rather than from the
        // point aimed at, which keeps the movement free of jumps.
        m_lastStartPoint = thisCar->position();
        m_lastStartRotation = thisCar->rotation();
        if (path) {
            const std::int32_t segments = path->segmentsForCurve;
            // The list holds segmentsForCurve points per path node, so only multiples of it are
            // nodes: with 10 segments, point 20 is node 2 and point 25 leaves the node unchanged.
            if (segments > 0 && m_currentNode % segments == 0) {
                actualRealNode = m_currentNode / segments;
            }
            // On a loop the last point closes the circle, so it counts as node 0 again.
            if (static_cast<std::size_t>(m_currentNode) + 1 == m_list.size() && path->loop()) {
                actualRealNode = 0;
            }
            // Comparing with tmpRealNode announces a node once, not again at the points between it
            // and the next node. The range checks protect the lookup in path->points.
            if (actualRealNode != tmpRealNode && actualRealNode >= 0 &&
                static_cast<std::size_t>(actualRealNode) < path->points.size()) {
                if (engine::Transform* node = path->points[static_cast<std::size_t>(actualRealNode)].get()) {
                    if (OnChangeNode) {
                        OnChangeNode(actualRealNode, *node);
                    }
                    tmpRealNode = actualRealNode;
                    placeAt(node->position());
                }
            }
        }
        m_currentNode += 1;
        // Leaves at once, because chooseNextRoad has already set up the first leg of the new
        // piece, and otherwise m_currentNode would index past the end of the list.
        if (m_currentNode < 0 || static_cast<std::size_t>(m_currentNode) >= m_list.size()) {
            if (Character) {
                chooseNextRoad();
            } else {
                m_running = false;
            }
            return;
        }
        // Measuring the leg anew makes m_speed mean units per second whatever the spacing of the
        // points.
        if (m_constantGlobalSpeed) {
            m_currentDistance =
                engine::distance(m_lastStartPoint, m_list[static_cast<std::size_t>(m_currentNode)]);
        }
    }
    const Vec3 target = m_list[static_cast<std::size_t>(m_currentNode)];
    const Vec3 here = thisCar->position();
    if (!m_keepRotation) {
        float a = angleFromUp(target - here);
        // angleFromUp has no sign, and positive rotation is counter-clockwise, so a target on the
        // right needs a negative angle: straight right is -90, straight left 90.
        if (here.x < target.x) {
            a = -a;
        }
        // The turn is tied to the progress of the leg, so the heading eases in from the one held
        // at the leg's start instead of snapping.
        const float rotation = nlerpDegrees(m_lastStartRotation, a, m_time);
        if (engine::Rigidbody* body = physicBody.get()) {
            body->moveRotation(rotation);
        } else {
            thisCar->setRotation(rotation);
        }
    }
    placeAt(engine::lerp(Vec3{m_lastStartPoint.x, m_lastStartPoint.y}, Vec3{target.x, target.y}, m_time));
}

void TargetWalker::placeAt(Vec3 position) {
    // The path is followed in x and y only; keeping the own z preserves the vehicle's depth.
    const Vec3 at{position.x, position.y, thisCar->position().z};
    if (engine::Rigidbody* body = physicBody.get()) {
        body->movePosition(at);
    } else {
        thisCar->setPosition(at);
    }
}

void TargetWalker::turnONlight() {
    // Lines crossed while rolling out after the finish can still call this, so the check sits here
    // rather than in the callers.
    if (LevelComplete) {
        return;
    }
    if (engine::SpriteRenderer* body = SR.get()) {
        body->sprite = LightOnSprite;
    }
    if (engine::GameObject* glow = CarLightShadow.get()) {
        glow->setActive(true);
    }
}

void TargetWalker::turnOfflight() {
    if (engine::SpriteRenderer* body = SR.get()) {
        body->sprite = LightOffSprite;
    }
    if (engine::GameObject* glow = CarLightShadow.get()) {
        glow->setActive(false);
    }
}

void TargetWalker::spawnSkidMarks() {
    // Set before the template check, so that braking without a SkidMark template does not come
    // back here at each step.
    skidSpwned = true;
    if (!SkidMark) {
        return;
    }
    // The marks are children of the taxi, so their trails are drawn as it moves. The offsets put
    // them 0.3 to either side and 0.9 behind the centre.
    auto make = [this](Vec3 local) {
        engine::GameObject& mark = world().instantiate(*SkidMark, thisCar);
        mark.transform().setLocalPosition(local);
        for (engine::TrailRenderer* trail : mark.getComponentsInChildren<engine::TrailRenderer>(true)) {
            trail->colorGradient = SkidMarkColor;
        }
        return engine::Ref<engine::GameObject>(mark);
    };
    leftSkidMark = make({-0.3f, -0.9f, 0});
    RightSkidMark = make({0.3f, -0.9f, 0});
}

void TargetWalker::detachSkidMarks() {
    for (const auto& mark : {leftSkidMark, RightSkidMark}) {
        if (engine::GameObject* object = mark.get()) {
            // Passing true keeps the world position, which leaves the mark on the road where it
            // was. The references are kept, so a repeated call merely finds the marks without a
            // parent.
            object->transform().setParent(nullptr, true);
        }
    }
}

void TargetWalker::PickUpActivity() {
    turnONlight();
    // Unlike braking in fixedUpdate, this lays marks at any speed, unless a pair is already
    // attached or was laid for this stop.
    if (!skidSpwned && !skidForPickUp) {
        spawnSkidMarks();
        skidForPickUp = true;
    }
}

void TargetWalker::StopActivity() {
    turnONlight();
    // With stopAction set, a hold cannot raise the speed from 0, so the taxi stands until that
    // flag is cleared; this method leaves it set.
    m_speed = 0;
    detachSkidMarks();
    skidSpwned = false;
    if (currentManIndex < 0 || static_cast<std::size_t>(currentManIndex) >= MenToPickUpList.size()) {
        return;
    }
    ManController* passenger = MenToPickUpList[static_cast<std::size_t>(currentManIndex)].get();
    if (!passenger) {
        return;
    }
    // PickedByCar decides who moves: a passenger who has boarded gets out at a drop stop, and one
    // who has not walks to the taxi. dropAction is used up here so that the next stop starts as a
    // pick-up.
    if (dropAction && passenger->PickedByCar) {
        passenger->walkTowardsDropPoint();
        dropAction = false;
    } else if (!passenger->PickedByCar) {
        passenger->walk();
    }
}

void TargetWalker::GiveMoney(Vec3 moneytransform, std::int32_t cash) {
    playSound("Money", 0.25f);
    if (MoneyParticle) {
        world().instantiate(*MoneyParticle, thisCar->position(), 0);
    }
    if (GameCanvasControl* hud = GameCanvasControl::Instance) {
        hud->updateCashAmount(cash);
    }
    if (CashText) {
        engine::GameObject& text = world().instantiate(*CashText, moneytransform, 0);
        engine::WorldText* label = text.getComponentInChildren<engine::WorldText>(true);
        if (label) {
            label->text = "+" + std::to_string(cash);
        }
        engine::Tweens& tweens = world().tweens();
        engine::Transform& t = text.transform();
        // The text rises by one unit while growing to full size, both in 0.5 s.
        tweens.play(engine::tweenMoveY(t, t.position().y + 1, 0.5f));
        engine::Ref<engine::GameObject> object(text);
        engine::Ref<engine::WorldText> labelRef(label);
        // The callbacks run long after this method returns, so they capture references and test
        // them, as the text may have been destroyed meanwhile.
        tweens.play(engine::tweenScale(t, Vec3{1, 1, 1}, 0.5f)).onComplete([object, labelRef] {
            engine::GameObject* o = object.get();
            if (!o) {
                return;
            }
            engine::Tweens& all = o->world().tweens();
            all.play(engine::tweenScale(o->transform(), Vec3{0, 0, 0}, 1.0f)).setDelay(1);
            if (engine::WorldText* l = labelRef.get()) {
                // The end of the fade removes the text: 0.5 s of growth, 1 s of delay and 0.25 s
                // of fading make about 1.75 s after the payment.
                all.play(engine::tweenFade(*l, 0, 0.25f)).setDelay(1).onComplete([object] {
                    if (engine::GameObject* done = object.get()) {
                        done->world().destroy(*done);
                    }
                });
            }
        });
    }
    HapticFeedback(engine::HapticStyle::LightImpact);
}

void TargetWalker::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& line = other.gameObject();
    if (line.compareTag("Finish")) {
        if (Character) {
            finishSequence();
        }
    } else if (line.compareTag("Start")) {
        disableBox(line);
        HapticFeedback(engine::HapticStyle::LightImpact);
        if (Cam* cam = mainCam(world())) {
            cam->StartFollowCamera();
        }
        if (ProgresBarControl* bar = ProgresBarControl::Instance) {
            bar->startEndControl(true);
        }
    } else if (line.compareTag("PickUp")) {
        // Returning before disableBox leaves the line active, so it can still be triggered if the
        // game goes on after a crash.
        if (GameOver) {
            return;
        }
        pickUpAction = true;
        disableBox(line);
        if (RoadSegments* road = Roads ? Roads->gameObject().getComponent<RoadSegments>() : nullptr) {
            // Traffic is started one segment ahead and stopped one behind: with two passengers
            // dropped, segment 3 gets cars and segment 1 gets no more.
            road->SpawnCarForSegment(MenDropped + 1);
            if (menPicked >= 1) {
                road->StopSpawnCarForSegment(MenDropped - 1);
            }
        }
        PickUpActivity();
    } else if (line.compareTag("Drop")) {
        if (GameOver) {
            return;
        }
        pickUpAction = true;
        dropAction = true;
        disableBox(line);
        PickUpActivity();
    } else if (line.compareTag("Stop")) {
        if (GameOver) {
            return;
        }
        // The sound has to be chosen before StopActivity runs, since that call may clear
        // dropAction.
        if (dropAction) {
            playSound("DropOff", 0.25f);
        } else {
            playSound("PickUp", 0.5f);
        }
        stopAction = true;
        disableBox(line);
        StopActivity();
    }
}

void TargetWalker::onCollisionEnter(const engine::Collision& collision) {
    // crashSequence sets GameOver, so further hits during the same crash are ignored.
    if (Character && !ContinueState && !GameOver && collision.gameObject().compareTag("EnemyCar")) {
        crashSequence(collision);
    }
}

void TargetWalker::finishSequence() {
    if (TimerManager::Instance) {
        TimerManager::Instance->IncreaseTime();
    }
    playSound("Finish", 0.5f);
    engine::PrefStore& store = engine::prefs();
    if (engine::GameObject* last = world().findWithTag("LastDestination")) {
        if (auto* destination = last->getComponent<LastDestinationView>();
            destination && destination->DestinationKind() == 0) {
            // The saved index moves on by one and wraps at the end of the list: with 5
            // destinations, 4 is followed by 0. max keeps a negative value from turning into a
            // huge unsigned one in the comparison.
            const int next = engine::saturatingAdd(store.getInt("NormalLocationCount"), 1);
            const bool wrap =
                static_cast<std::size_t>(std::max(next, 0)) >= destination->NormalDestinationCount();
            store.setInt("NormalLocationCount", wrap ? 0 : next);
        }
    }
    if (ProgresBarControl* bar = ProgresBarControl::Instance) {
        bar->startEndControl(false);
    }
    if (Cam* cam = mainCam(world())) {
        cam->followCamera = false;
    }
    // The level is counted up under this check, so a second contact with the finish line does not
    // skip a level. m_running stays set, which lets the taxi roll on while the camera stands
    // still.
    if (!LevelComplete) {
        LevelComplete = true;
        store.setInt("CurrentLevel", engine::saturatingAdd(store.getInt("CurrentLevel"), 1));
        HapticFeedback(engine::HapticStyle::LightImpact);
        if (AudioManager* audio = AudioManager::Instance.get()) {
            audio->BGMusicActivity();
        }
    }
    GameCanvasControl* hud = GameCanvasControl::Instance;
    if (hud) {
        hud->CarDieOrFinishActivity();
    }
    if (hud && hud->cityInfoIndex == 0) {
        // Flips the stored value between 0 and 1 at a finish with city index 0; anything other
        // than 1 becomes 1.
        store.setInt("NewYorkShown", store.getInt("NewYorkShown") == 1 ? 0 : 1);
    }
    // A level end goes to the disk at once, not after the writer's batching delay.
    store.commitSoon();
}

void TargetWalker::crashSequence(const engine::Collision& collision) {
    if (TimerManager::Instance) {
        TimerManager::Instance->IncreaseTime();
    }
    GameOver = true;
    GameCanvasControl* hud = GameCanvasControl::Instance;
    if (hud) {
        hud->HidePickUpPanel(0);
    }
    if (engine::GameObject* popUp = lastLocationPopUp.get()) {
        popUp->setActive(false);
    }
    const Vec3 point = collision.point;
    // m_running is read here and cleared further down; clearing it earlier would suppress the
    // crash sound, the haptic pulse and the circle.
    if (m_running) {
        HapticFeedback(engine::HapticStyle::MediumImpact);
        playSound("CarCrash", 0.5f);
        engine::GameObject& circle = world().createObject("CollisionCircle");
        auto& art = circle.addComponent<engine::SpriteRenderer>(collisoinSprite, 7);
        circle.transform().setLocalScale({0, 0, 0});
        circle.transform().setPosition({point.x, point.y, 0});
        // The circle grows from nothing to full size while fading out over the same 0.75 s.
        world().tweens().play(engine::tweenScale(circle.transform(), 1.0f, 0.75f));
        world().tweens().play(engine::tweenFade(art, 0, 0.75f));
    }
    if (hud) {
        hud->CarDieOrFinishActivity();
    }
    m_running = false;
    if (Cam* cam = mainCam(world())) {
        cam->followCamera = false;
    }
    if (AudioManager* audio = AudioManager::Instance.get()) {
        audio->BGMusicActivity();
    }
}

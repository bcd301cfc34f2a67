/*
 * Takes a passenger through a ride: walking to the taxi, boarding, walking out to the drop point
 * and paying. Walking is a routine that moves the passenger frame by frame while `walking` is set,
 * and trigger contacts decide what happens next. PickedByCar splits the two halves: before it is
 * set only the car's collider matters, afterwards only the two drop colliders. Boarding and
 * alighting both write the taxi's counters and state flags directly, and the taxi's count of
 * boarded passengers tells when the final destination is to be shown and rewarded.
 */
#include "taxi/ManController.h"

#include "audio/AudioManager.h"
#include "audio/HapticFeedback.h"
#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/store/pref_store.h"
#include "platform/DeviceSupport.h"
#include "screens/GameCanvasControl.h"
#include "screens/ProgresBarControl.h"
#include "shared/IndexControl.h"
#include "shared/LastDestinationView.h"
#include "taxi/SpriteAnimator.h"
#include "taxi/SpriteChanger.h"
#include "taxi/TargetWalker.h"

#include <string>

using engine::Vec3;

namespace {

/// Number of characters (code points) of a UTF-8 text.
std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Bytes of the form 10xxxxxx continue a character and are skipped. An é, stored as C3 A9,
        // counts once: C3 is counted and A9 is not.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

void playSound(const char* name, float volume) {
    if (AudioManager* audio = AudioManager::Instance.get()) {
        audio->playSFX(name, volume);
    }
}

} // namespace

void ManController::start() {
    animator = engine::Ref<SpriteAnimator>(gameObject().getComponent<SpriteAnimator>());
}

void ManController::walk() {
    if (SpriteAnimator* walking_ = animator.get()) {
        walking_->PlayWalkingAnimation();
    }
    // Has to be set before the routine runs, as its loop ends as soon as it finds the flag false.
    walking = true;
    // The taxi's position is taken once, so the passenger heads for where the taxi is now and does
    // not follow it if it moves.
    startWalk(Car->transform().position());
}

void ManController::walkTowardsDropPoint() {
    // Undoes the fade to 0 that boarding played, since the passenger is otherwise still invisible.
    if (auto* art = gameObject().getComponent<engine::SpriteRenderer>()) {
        world().tweens().play(engine::tweenFade(*art, 1, 0.25f));
    }
    IndexControl& point = *ManDropPoint;
    transform().setPosition(Car->transform().position());
    transform().setRotation(point.transform().rotation());
    if (SpriteAnimator* walking_ = animator.get()) {
        walking_->PlayWalkingAnimation();
    }
    walking = true;
    startWalk(point.transform().position());
}

void ManController::PlayDoorOpenSound() {
    playSound("DoorOpen", 0.5f);
}

void ManController::playDoorCloseSound() {
    playSound("DoorClose", 0.5f);
}

void ManController::startWalk(Vec3 destination) {
    walkHandle_ = startRoutine(walkRoutine(destination));
}

void ManController::stopWalk() {
    stopRoutine(walkHandle_);
    walkHandle_ = {};
}

engine::Routine ManController::walkRoutine(Vec3 destination) {
    // Arrival does not end the loop; it runs until `walking` is cleared or stopWalk ends the
    // routine. The step is speed times the frame time, so the pace does not depend on the frame
    // rate.
    while (walking) {
        const Vec3 here = transform().position();
        transform().setPosition(engine::moveTowards(here, destination, speed * world().time().deltaTime));
        co_await engine::NextFrame{};
    }
}

void ManController::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& object = other.gameObject();
    if (object.compareTag("Car")) {
        // The drop-off walk starts at the taxi's position, so the car can be touched again;
        // without this test the passenger could board and be counted twice.
        if (!PickedByCar) {
            board();
        }
    } else if (object.compareTag("ManDropDetector")) {
        // The detector settles the ride through alight() but leaves the passenger walking; the
        // drop point's own collider is what ends the walk.
        if (PickedByCar) {
            alight();
        }
    } else if (object.compareTag("ManDropPoint")) {
        if (PickedByCar) {
            if (SpriteAnimator* walking_ = animator.get()) {
                walking_->StopWalkingAnimation();
            }
            stopWalk();
            walking = false;
        }
    }
}

void ManController::board() {
    TargetWalker& car = *Car;
    stopWalk();
    PlayDoorOpenSound();
    invoke("playDoorCloseSound", 0.3f, [this] { playDoorCloseSound(); });
    car.menPicked += 1;
    // Compared after the increment, so with three passengers the third one to board shows the
    // destination.
    if (static_cast<std::size_t>(car.menPicked) == car.MenToPickUpList.size()) {
        showDestinationPopUp();
    }
    if (ProgresBarControl* bar = ProgresBarControl::Instance) {
        bar->ProgressBarActivity(false);
    }
    walking = false;
    PickedByCar = true;
    if (SpriteAnimator* walking_ = animator.get()) {
        walking_->StopWalkingAnimation();
    }
    if (auto* art = gameObject().getComponent<engine::SpriteRenderer>()) {
        // The fade ends about 0.35 s from now (0.1 delay plus 0.25), when the taxi may be gone, so
        // the callback holds a Ref and tests it. The taxi is set running only in this callback,
        // which makes the passenger's SpriteRenderer a requirement for boarding.
        engine::Ref<TargetWalker> taxi = Car;
        world().tweens().play(engine::tweenFade(*art, 0, 0.25f)).setDelay(0.1f).onComplete([taxi] {
            HapticFeedback(engine::HapticStyle::LightImpact);
            if (TargetWalker* t = taxi.get()) {
                t->m_running = true;
                t->pickUpAction = false;
                t->stopAction = false;
                t->m_speed = 1;
            }
        });
    }
}

std::string ManController::destinationText() const {
    const LastDestinationView* destination = LDC.get();
    if (destination && destination->DestinationKind() == 1) {
        const GameCanvasControl* hud = GCC.get();
        if (!hud) {
            return {};
        }
        int i = hud->cityInfoIndex;
        // Index 0 turns into 10 once the stored NewYorkShown is 1, so the eleventh name replaces
        // the first; other indexes are used unchanged.
        if (i == 0) {
            i = engine::prefs().getInt("NewYorkShown") == 1 ? 10 : 0;
        }
        // Out of range gives an empty text; the pop-up is still created, with an empty label.
        if (i < 0 || static_cast<std::size_t>(i) >= hud->lastLocation.size()) {
            return {};
        }
        return hud->lastLocation[static_cast<std::size_t>(i)];
    }
    return LDC->LastLocationString();
}

engine::GameObject& ManController::createPopUp(const engine::Template& source, Vec3 at, float rotation,
                                               engine::Transform& parent, const std::string& text) {
    engine::GameObject& popUp = world().instantiate(source, at, rotation);
    popUp.transform().setParent(&parent, true);
    engine::Transform& t = popUp.transform();
    // The label is expected on the template's first child; without it the pop-up is returned with
    // its text unset.
    if (t.childCount() > 0) {
        if (auto* label = t.getChild(0).gameObject().getComponent<engine::WorldText>()) {
            label->setSortingOrder(9);
            label->text = text;
        }
    }
    return popUp;
}

void ManController::showDestinationPopUp() {
    TargetWalker& car = *Car;
    const std::string text = destinationText();
    // Counted in characters, not bytes, so accented letters do not push a name over the limit
    // early. A text of 14 takes InspireText and has its sprite changed, one of 15 takes the other
    // template as it is.
    const bool longText = characterCount(text) >= 15;
    const engine::Template* source = longText ? LastLocationInspireText : InspireText;
    if (!source) {
        return;
    }
    engine::Transform& taxi = car.transform();
    engine::GameObject& popUp = createPopUp(*source, taxi.position(), taxi.rotation(), taxi, text);
    if (!longText) {
        if (auto* changer = popUp.getComponent<SpriteChanger>()) {
            changer->ChangeSprite();
        }
    }
    car.lastLocationPopUp = popUp;
    engine::Tweens& tweens = world().tweens();
    engine::Transform& t = popUp.transform();
    tweens.play(engine::tweenMoveY(t, t.position().y - 1.25f, 0.5f));
    // The pop-up is a child of the taxi, so dividing by the taxi's scale cancels it out: at a taxi
    // scale of 0.5 the local scale becomes 1.9, which shows as 0.95.
    tweens.play(engine::tweenScale(t, 0.95f / taxi.localScale().x, 0.5f)).setEase(engine::Ease::OutBack);
    // The delay lets the growing finish at 0.5 s and leaves the text at full size for a second
    // before it shrinks; both tweens write the same scale and must not overlap.
    tweens.play(engine::tweenScale(t, 0.0f, 0.5f)).setDelay(1.5f).setEase(engine::Ease::InBack);
}

void ManController::alight() {
    TargetWalker& car = *Car;
    // Counted before the praise is built, which takes MenDropped - 1 as its emoji index.
    car.MenDropped += 1;
    if (ProgresBarControl* bar = ProgresBarControl::Instance) {
        bar->ProgressBarActivity(true);
    }
    car.currentManIndex += 1;
    // Unlike boarding, which waits for its fade, alighting sets the taxi running at once.
    car.m_running = true;
    car.pickUpAction = false;
    car.stopAction = false;
    car.DontShowLocation = false;
    car.DistanceTraveled = 0;

    engine::PrefStore& store = engine::prefs();
    const int base = world().random().range(20, 45);
    int multiplier = store.getInt("VIP") == 1 ? 2 : 1;

    const IndexControl* point = ManDropPoint.get();
    const bool right = point && point->right;
    const bool middle = point && point->middle;
    const Vec3 here = transform().position();
    const Vec3 moneyPosition = here + Vec3{0, middle ? 2.25f : 1.25f, 0};

    std::string praise;
    if (GameCanvasControl* hud = GCC.get(); hud && !hud->InspirationTexts.empty()) {
        const std::size_t count = hud->InspirationTexts.size();
        int i = store.getInt("inspireTextIndex");
        if (i < 0 || static_cast<std::size_t>(i) >= count) {
            i = 0; // a stored index past the list (a shorter list than before) starts it again
        }
        // The emoji follows the order of drop-offs: the first passenger takes entry 0, and past
        // the end of the list sprite 0 is used.
        const std::size_t emoji = static_cast<std::size_t>(car.MenDropped - 1);
        praise = hud->InspirationTexts[static_cast<std::size_t>(i)] + " <sprite=" +
                 std::to_string(emoji < hud->inspireEmoji.size() ? hud->inspireEmoji[emoji] : 0) + ">";
        // The stored index moves on by one text per drop-off. With three texts, index 2 is the
        // last, so 0 is stored and the list reshuffled; the praise is already a string of its own
        // by then and does not change.
        if (static_cast<std::size_t>(i) + 1 < count) {
            store.setInt("inspireTextIndex", i + 1);
        } else {
            store.setInt("inspireTextIndex", 0);
            if (DeviceSupport::Instance) {
                DeviceSupport::Instance->ReshuffleInspireText();
            }
        }
    }

    if (InspireText) {
        // The text is shifted to the side opposite a right-hand drop point, and it hangs on the
        // passenger, whose scale is divided out below.
        engine::GameObject& popUp =
            createPopUp(*InspireText, here + Vec3{right ? -0.25f : 0.25f, 0, 0}, 0, transform(), praise);
        engine::Tweens& tweens = world().tweens();
        engine::Transform& t = popUp.transform();
        tweens.play(engine::tweenMoveY(t, t.position().y + (middle ? 2.0f : 1.25f), 0.5f));
        tweens.play(engine::tweenScale(t, 0.95f / transform().localScale().x, 0.5f))
            .setEase(engine::Ease::OutBack);
        tweens.play(engine::tweenScale(t, 0.0f, 0.5f)).setDelay(1.5f).setEase(engine::Ease::InBack);
    }

    // All passengers have boarded and the destination is of kind 1. The 3 replaces the VIP factor
    // instead of multiplying it: a base of 30 pays 30 normally, 60 with VIP and 90 here, with or
    // without VIP.
    if (static_cast<std::size_t>(car.menPicked) == car.MenToPickUpList.size() && LDC &&
        LDC->DestinationKind() == 1) {
        LDC->ActivateFireWorks();
        multiplier = 3;
    }
    car.GiveMoney(moneyPosition, multiplier * base);
}

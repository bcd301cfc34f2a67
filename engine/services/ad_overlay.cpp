/*
 * Puts a full-screen advert placeholder with a countdown over the game and reports whether it ran
 * to its end. An overlay is built hidden, waits out its delay in game time, then covers the game,
 * which stops game time and silences the audio. From then on it counts down in real time until it
 * reaches zero or the close button is pressed. Both ways end in finish, which uncovers the game,
 * calls the callback and destroys the object. The flags for covering and done keep these steps
 * from running twice.
 */
#include "engine/services/ad_overlay.h"

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <cmath>
#include <string>

namespace engine {
namespace {

constexpr int kOverlaySortingOrder = 1000;

// One set of words shared by all overlays, made on first use. They are read while an overlay is
// being built, so setWords has to come before show.
AdOverlay::Words& currentWords() {
    static AdOverlay::Words current;
    return current;
}

GameObject& element(World& world, const char* name, Transform& parent, Vec2 at, Vec2 size) {
    GameObject& o = world.createObject(name, &parent);
    auto& rect = o.addComponent<RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
}

// The box is 960 wide and 1.6 times the text size high, so a size of 56 gets 89.6.
Text& label(World& world, Transform& parent, const std::string& content, Vec2 at, float size, Color color) {
    GameObject& o = element(world, "Label", parent, at, {960, size * 1.6f});
    auto& text = o.addComponent<Text>(content, size);
    text.color = color;
    return text;
}

} // namespace

// Builds the whole tree first and adds the overlay component last, once the parts it drives exist.
// The world owns the object returned, which is destroyed when the advert finishes or is withdrawn.
AdOverlay& AdOverlay::show(World& world, Kind kind, float seconds, Finished finished, float delay) {
    GameObject& root =
        world.createObject(kind == Kind::RewardedVideo ? "RewardedVideoOverlay" : "InterstitialOverlay");
    // Keeps the overlay, and with it the pending callback, through a scene change.
    world.dontDestroyOnLoad(root);
    auto& canvas = root.addComponent<Canvas>();
    canvas.setSortingOrder(kOverlaySortingOrder);
    root.addComponent<RectTransform>().stretch();

    // The backdrop catches every touch so nothing behind the advert reacts.
    GameObject& backdrop = world.createObject("Backdrop", &root.transform());
    backdrop.addComponent<RectTransform>().stretch();
    backdrop.addComponent<Image>().color = Color::hex(0x1B2440);

    Transform& panel = backdrop.transform();
    const bool rewarded = kind == Kind::RewardedVideo;
    const Words& say = currentWords();
    label(world, panel, rewarded ? say.rewardedTitle : say.advertTitle, {0, 540}, 56, Color::hex(0xFFD23F));
    label(world, panel, rewarded ? say.rewardedHint : say.advertHint, {0, 400}, 46,
          Color::hex(0xFFFFFF, 0.85f));

    GameObject& ringBack = element(world, "RingBack", panel, {0, 0}, {360, 360});
    ringBack.addComponent<Image>(Sprite::softDisc()).color = Color::hex(0xFFFFFF, 0.15f);
    GameObject& ringObject = element(world, "Ring", panel, {0, 0}, {360, 360});
    auto& ring = ringObject.addComponent<Image>(Sprite::softDisc(), Image::Type::Filled);
    ring.color = Color::hex(0xFFD23F);
    ring.raycastTarget = false;
    // This disc has the backdrop's colour and is 280 across against the ring's 360, which leaves a
    // band about 40 wide showing.
    GameObject& centre = element(world, "Centre", panel, {0, 0}, {280, 280});
    centre.addComponent<Image>(Sprite::softDisc()).color = Color::hex(0x1B2440);
    Text& countdown = label(world, panel, "", {0, 0}, 140, Color::hex(0xFFFFFF));

    // In the top right corner, on every screen shape.
    GameObject& closeObject = element(world, "CloseButton", panel, {-140, -100}, {150, 150});
    closeObject.getComponent<RectTransform>()->setAnchors({1, 1});
    closeObject.addComponent<Image>(Sprite::softDisc()).color = Color::hex(0xFFFFFF, 0.25f);
    auto& closeButton = closeObject.addComponent<Button>();
    // The label's usual 960 box is cut down to the button's own size.
    label(world, closeObject.transform(), rewarded ? "✕" : say.skip, {0, 0}, rewarded ? 80 : 48,
          Color::hex(0xFFFFFF))
        .rectTransform()
        ->sizeDelta = {150, 150};

    auto& overlay = root.addComponent<AdOverlay>();
    overlay.kind_ = kind;
    overlay.duration_ = overlay.remaining_ = seconds;
    overlay.finished_ = std::move(finished);
    overlay.countdown_ = &countdown;
    overlay.ring_ = &ring;
    overlay.backdrop_ = &backdrop;
    overlay.delay_ = delay;
    // Capturing by reference holds because the button sits below the overlay's own object and goes
    // with it.
    closeButton.onClick.addListener([&overlay] { overlay.close(); });
    backdrop.setActive(false);
    // Runs one step at once, so an advert without delay covers the game before show returns. It
    // needs the pointers set above. With a duration of 0 as well, the callback also runs before
    // show returns.
    overlay.update();
    return overlay;
}

void AdOverlay::setWords(Words words) {
    currentWords() = std::move(words);
}

// Does nothing while the advert is still waiting. Closing a 30 second advert with 12 seconds left
// reports false.
void AdOverlay::close() {
    if (covering_) {
        finish(remaining_ <= 0);
    }
}

// Cancels an advert that has not appeared yet; the callback is not called. Once it covers the game
// this has no effect.
void AdOverlay::withdraw() {
    if (!covering_ && !done_) {
        done_ = true;
        world().destroy(gameObject());
    }
}

void AdOverlay::update() {
    if (done_) {
        return;
    }
    if (!covering_) {
        // Waiting in game time: the game goes on until the advert appears.
        delay_ -= world().time().deltaTime;
        if (delay_ > 0) {
            return;
        }
        cover(true);
    } else {
        // Unscaled time is needed here, since covering sets the time scale to 0 and a countdown in
        // game time would stand still.
        remaining_ = std::max(0.0f, remaining_ - world().time().unscaledDeltaTime);
    }
    // Rounds up, so 4.2 seconds left shows 5, and 0 appears only at the very end.
    countdown_->text = std::to_string(static_cast<int>(std::ceil(remaining_)));
    ring_->fillAmount = duration_ > 0 ? remaining_ / duration_ : 0;
    if (remaining_ <= 0) {
        finish(true);
    }
}

void AdOverlay::finish(bool completed) {
    if (done_) {
        return;
    }
    // Set before the callback, so a call to close or withdraw from inside it does nothing.
    done_ = true;
    // The game is uncovered before the callback, which therefore finds time and sound running.
    // When the object is destroyed later, onDestroy sees nothing left to undo.
    cover(false);
    if (finished_) {
        finished_(completed);
    }
    world().destroy(gameObject());
}

// Gives back time and sound if the overlay goes while still covering the game. The callback is not
// called on this path.
void AdOverlay::onDestroy() {
    // Torn down with its world or its scene: game time runs again.
    if (covering_) {
        covering_ = false;
        world().setTimeScale(1.0f);
        if (auto* audio = world().system<AudioSystem>()) {
            audio->setCovered(false);
        }
    }
}

void AdOverlay::cover(bool on) {
    // An unchanged state returns early, so time scale and audio are touched only when the advert
    // appears or goes.
    if (covering_ == on) {
        return;
    }
    covering_ = on;
    backdrop_->setActive(on);
    world().setTimeScale(on ? 0.0f : 1.0f);
    // The game is silent under the advert, as on a phone.
    if (auto* audio = world().system<AudioSystem>()) {
        audio->setCovered(on);
    }
}

} // namespace engine

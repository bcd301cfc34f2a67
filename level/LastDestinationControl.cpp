/*
 * Dresses the end of the level from parallel lists that share one index: the city for a monument,
 * or the stored `NormalLocationCount` for an ordinary destination. `PlaceLastPosition` copies the
 * chosen entries into the monument and its sign once, and moves the whole object to the drop
 * point. The monument index it saves there later sets the spread of the fireworks, which keep
 * rescheduling themselves once started. The passenger's phrase is worked out separately, from the
 * stored count alone.
 */
#include "level/LastDestinationControl.h"

#include "audio/AudioManager.h"
#include "audio/HapticFeedback.h"
#include "audio/SettingsPanelControl.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/pref_store.h"
#include "level/LocationControl.h"
#include "screens/GameCanvasControl.h"
#include "taxi/TargetWalker.h"

#include <array>

namespace {

// Returns a reference into the list, or to a default value shared per type when the index is
// negative or too large. A short list therefore yields 0, an empty text or a zero vector, not an
// out-of-range read.
template <class T> const T& entry(const std::vector<T>& values, int index) {
    static const T none{};
    return index >= 0 && static_cast<std::size_t>(index) < values.size()
               ? values[static_cast<std::size_t>(index)]
               : none;
}

} // namespace

std::int32_t LastDestinationControl::returnPlacementType(std::int32_t finalOrNormal,
                                                         std::int32_t cityIndex) const {
    if (finalOrNormal == 1) {
        return entry(PlacementType, cityIndex);
    }
    // `cityIndex` plays no part here. A count past the end of the list gives 0, a straight road
    // end.
    return entry(NormalPlacementType, engine::prefs().getInt("NormalLocationCount"));
}

void LastDestinationControl::PlaceLastPosition(engine::Vec3 lastDropPositiion, std::int32_t finalOrNormal) {
    GameCanvasControl* canvas = GameCanvasControl::Instance;
    // Without a canvas `set` stays false, so a later call can still place the destination.
    if (!canvas || set) {
        return;
    }
    float scale = 1;
    engine::Vec3 position, namePosition, gap;
    const engine::Sprite* sprite = nullptr;
    std::string name;
    if (finalOrNormal == 1) {
        int i = canvas->cityInfoIndex;
        savedCityIndex = i;
        if (i == 0 && engine::prefs().getInt("NewYorkShown") == 1) {
            // Both indices move to 10 together, so the fireworks take their padding from the same
            // monument that is shown.
            i = savedCityIndex = 10;
        }
        scale = entry(monumentScale, i);
        position = entry(monumentPosition, i);
        sprite = &entry(monumentSprite, i);
        namePosition = entry(locationNamePosition, i);
        name = entry(canvas->lastLocation, i);
        gap = entry(locationGap, i);
    } else {
        const int c = engine::prefs().getInt("NormalLocationCount");
        scale = entry(NormalMonumentScale, c);
        position = entry(NormalMonumentPosition, c);
        sprite = &entry(NormalMonumentSprite, c);
        namePosition = entry(NormalLocationNamePosition, c);
        name = entry(NormalMonumentName, c);
        gap = entry(NormalLocationGap, c);
    }
    if (engine::GameObject* monument = Monument.get()) {
        monument->transform().setLocalScale({scale, scale, scale});
        monument->transform().setLocalPosition(position);
        if (auto* renderer = monument->getComponent<engine::SpriteRenderer>()) {
            renderer->sprite = *sprite;
        }
    }
    if (LocationControl* sign = LocationName.get()) {
        sign->transform().setLocalPosition(namePosition);
        sign->setLoationName(name);
    }
    // The sprite and sign offsets above are local, whereas `gap` shifts the whole object in world
    // space from the drop point.
    transform().setPosition(lastDropPositiion + gap);
    set = true;
}

void LastDestinationControl::ActivateFireWorks() {
    invoke("PlayParticelEffect", 0.2f, [this] { PlayParticelEffect(); });
}

void LastDestinationControl::PlayParticelEffect() {
    engine::Random& random = world().random();
    const engine::Vec3 padding = entry(ParticlePadding, savedCityIndex);
    const float side = random.range(0, 2) == 0 ? 1.0f : -1.0f;
    // With a padding of (2, 3), x falls within 0.35 of either -2 or 2, and y between 0 and 3.
    const float x = side * padding.x + random.range(-0.35f, 0.35f);
    const float y = random.range(0.0f, padding.y);
    if (!MonumentParticle.empty()) {
        const int pick = random.range(0, static_cast<int>(MonumentParticle.size()));
        if (const engine::Template* particle = MonumentParticle[static_cast<std::size_t>(pick)]) {
            world().instantiate(*particle, transform().position() + engine::Vec3{x, y, 0}, 0.0f);
        }
    }
    const SettingsPanelControl* settings = SettingsPanelControl::Instance.get();
    const TargetWalker* taxi = Car.get();
    // Once the taxi's level is complete, vibration and sound stop but the particles go on. A
    // missing taxi counts as not complete.
    if (settings && settings->VibrationOn && !(taxi && taxi->LevelComplete)) {
        HapticFeedback(engine::HapticStyle::LightImpact);
        if (AudioManager* audio = AudioManager::Instance.get()) {
            audio->playSFX("FireWork", 0.25f);
        }
    }
    invoke("PlayParticelEffect", 1.5f, [this] { PlayParticelEffect(); });
}

std::string LastDestinationControl::LastLocationString() {
    const int c = engine::prefs().getInt("NormalLocationCount");
    // Counts 0 and 1 have fixed phrases and return before the kind is looked up.
    if (c == 1) {
        return "快点，我上班要迟到了!";
    }
    if (c == 0) {
        return "带我去邮局";
    }
    const std::string kind = entry(NormalLocatioinGeneralTypes, c);
    static const std::array<const char*, 7> office = {
        "带我去邮局",     "送我去办公室", "去办公室", "快点，我上班要迟到了!", "快点，我开会要迟到了!",
        "我们去办公室吧", "带我去办公室"};
    static const std::array<const char*, 7> work = {
        "带我去上班",     "让我去工作",  "去上班", "快点，我上班要迟到了!", "快点，我开会要迟到了!",
        "我们去办公室吧", "带我去办公室"};
    // A phrase listed twice has two chances in the draw, as the first two here do: 2 in 6.
    static const std::array<const char*, 6> school = {"送我去学校",          "送我去学校",     "去学校",
                                                      "快点!我上学要迟到了", "让我们去上学吧", "带我去学校"};
    static const std::array<const char*, 6> home = {"带我回家",   "送我回家",   "回家",
                                                    "回家，谢谢", "带我回家吧", "带我回家"};
    engine::Random& random = world().random();
    // Generic because the arrays differ in length; the upper bound of the draw is exclusive, so
    // the size itself is never used as an index.
    auto pick = [&random](const auto& phrases) {
        return std::string(
            phrases[static_cast<std::size_t>(random.range(0, static_cast<int>(phrases.size())))]);
    };
    if (kind == "Office") {
        return pick(office);
    }
    if (kind == "Work") {
        return pick(work);
    }
    if (kind == "School") {
        return pick(school);
    }
    if (kind == "Home") {
        return pick(home);
    }
    // The draw is 0 to 4, so the fifth form ("去 " + kind) is never chosen.
    switch (random.range(0, 5)) {
    case 0:
        return "带我 " + kind;
    case 1:
        return kind + ", 请";
    case 3:
        return "我们去 " + kind;
    case 5:
        return "去 " + kind;
    // Draws 2 and 4 both land here, so this form has two of the five outcomes and cases 0, 1 and 3
    // have one each. An unlisted or empty kind also reaches this switch.
    default:
        return "带我去 " + kind;
    }
}

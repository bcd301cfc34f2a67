/*
 * Dresses and positions the building where the level ends, repeats fireworks around it and words
 * the last passenger's request. Monuments are looked up by city index and ordinary destinations by
 * the stored NormalLocationCount; a finalOrNormal of 1 picks the monument tables.
 * PlaceLastPosition takes effect once and leaves savedCityIndex behind, which the fireworks read
 * for their spread, so a monument has to be placed before ActivateFireWorks is called.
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
#include "text/LangMgr.h"

#include <array>

namespace {

// Bounds-checked lookup: a negative or too large index gives a value-initialised T, such as 0 or
// an empty string. That fallback is static, so the returned reference stays valid; a reference
// into the table holds only until the vector is resized.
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
    // cityIndex plays no part here: the stored count selects the destination, and a count past the
    // table gives 0, the straight ending.
    return entry(NormalPlacementType, engine::prefs().getInt("NormalLocationCount"));
}

void LastDestinationControl::PlaceLastPosition(engine::Vec3 lastDropPositiion, std::int32_t finalOrNormal) {
    GameCanvasControl* canvas = GameCanvasControl::Instance;
    // Without a canvas, set stays false, so a later call can still place the destination.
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
        // City 0 has a second monument in slot 10, used when NewYorkShown is 1. Both i and
        // savedCityIndex move to it, so that the sprite, the name and the later firework spread
        // come from the same slot.
        if (i == 0 && engine::prefs().getInt("NewYorkShown") == 1) {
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
    // Bursts keep to the two sides of the building: with a padding.x of 2, x lies 1.65 to 2.35 to
    // the right or left, while y runs from the base up to padding.y.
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
    // A missing taxi counts as a level still running. Once LevelComplete is set, the haptic and
    // the sound stop but the particles carry on.
    if (settings && settings->VibrationOn && !(taxi && taxi->LevelComplete)) {
        HapticFeedback(engine::HapticStyle::LightImpact);
        if (AudioManager* audio = AudioManager::Instance.get()) {
            audio->playSFX("FireWork", 0.25f);
        }
    }
    // Each burst books the next, even when no template was available to show.
    invoke("PlayParticelEffect", 1.5f, [this] { PlayParticelEffect(); });
}

std::string LastDestinationControl::LastLocationString() {
    const LangMgr& words = LangMgr::Instance();
    const int c = engine::prefs().getInt("NormalLocationCount");
    if (c == 1) {
        return words.getWord("LATE FOR WORK");
    }
    if (c == 0) {
        return words.getWord("TO THE POST OFFICE");
    }
    const std::string kind = entry(NormalLocatioinGeneralTypes, c);
    // The requests' word keys.
    static const std::array<const char*, 7> office = {
        "TO THE POST OFFICE",     "SEND ME TO THE OFFICE", "OFFICE", "LATE FOR WORK", "LATE FOR A MEETING",
        "LET'S GO TO THE OFFICE", "TAKE ME TO THE OFFICE"};
    static const std::array<const char*, 7> work = {
        "TAKE ME TO WORK",        "LET ME GO TO WORK",    "WORK", "LATE FOR WORK", "LATE FOR A MEETING",
        "LET'S GO TO THE OFFICE", "TAKE ME TO THE OFFICE"};
    static const std::array<const char*, 6> school = {
        "SEND ME TO SCHOOL", "SEND ME TO SCHOOL",  "SCHOOL",
        "LATE FOR SCHOOL",   "LET'S GO TO SCHOOL", "TAKE ME TO SCHOOL"};
    static const std::array<const char*, 6> home = {"TAKE ME HOME", "SEND ME HOME",     "HOME",
                                                    "HOME, THANKS", "TAKE ME HOME NOW", "TAKE ME HOME"};
    engine::Random& random = world().random();
    // Generic because the phrase arrays differ in length. A phrase listed twice, such as SEND ME
    // TO SCHOOL, takes two of its array's six chances.
    auto pick = [&random, &words](const auto& phrases) {
        return words.getWord(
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
    // The draw is 0 to 4, so the fifth form ("GO TO {}") is never chosen.
    switch (random.range(0, 5)) {
    case 0:
        return words.getWord("TAKE ME {}", kind);
    case 1:
        return words.getWord("{}, PLEASE", kind);
    case 3:
        return words.getWord("LET'S GO TO {}", kind);
    case 5:
        return words.getWord("GO TO {}", kind);
    // Draws 2 and 4 both land here, so this form takes two of the five draws and cases 0, 1 and 3
    // one each.
    default:
        return words.getWord("TAKE ME TO {}", kind);
    }
}

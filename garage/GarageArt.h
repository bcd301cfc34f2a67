#pragma once

#include "engine/render/sprite.h"

#include <filesystem>

class ContentErrors;

/// The interface art of the garage screens, loaded from the SVG files under assets/art.
struct GarageArt {
    /// Loads assets/art/garage/*.svg, the shared panel and the icons the garage uses under `artDir`; a
    /// file that gives no sprite is a fault in `errors`.
    static GarageArt load(const std::filesystem::path& artDir, ContentErrors& errors);

    engine::Sprite panel, button, slot, slotSelected, badge, lock, sunburst, ring;
    /// Icons in the interface style.
    engine::Sprite video, camera, dice, gift, coin, crown, car;
};

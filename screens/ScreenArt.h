#pragma once

#include "engine/render/sprite.h"

#include <filesystem>
#include <vector>

class ContentErrors;

/// The interface art of the screens, loaded from the SVG files under assets/art.
struct ScreenArt {
    /// Loads assets/art/ui/*.svg and the shared panel and button under `artDir`; a file that gives no
    /// sprite is a fault in `errors`.
    static ScreenArt load(const std::filesystem::path& artDir, ContentErrors& errors);

    engine::Sprite panel, button, pill, card, ring, disc, roundButton, mark, startMark, splashLogo;
    /// The hold-to-drive hint with its words in Chinese and in English.
    engine::Sprite tapHint, tapHintEng;
    engine::Sprite iconVip, iconLeaderboard, iconNoAds, iconGarage, iconVideo, iconCoin;
    /// The settings button and its five options (each one whole image, so that it dims and fades).
    engine::Sprite settingsButton, optionSound, optionVibration, optionRestore, optionPrivacy, optionLanguage;
    /// City badges by city index.
    std::vector<engine::Sprite> badges;
};

#include "screens/ScreenArt.h"

#include "shared/ContentErrors.h"

#include <string>

ScreenArt ScreenArt::load(const std::filesystem::path& artDir, ContentErrors& errors) {
    auto file = [&](const std::filesystem::path& path) { return readArtFile(path, "screen art", errors); };
    const std::filesystem::path ui = artDir / "ui";
    auto svg = [&](const char* name) { return file(ui / (std::string(name) + ".svg")); };
    ScreenArt art;
    art.panel = file(artDir / "panel.svg").withBorder({80, 80, 80, 80});
    art.button = file(artDir / "button.svg").withBorder({70, 60, 70, 60});
    art.pill = svg("pill").withBorder({56, 56, 56, 56});
    art.card = svg("card").withBorder({44, 44, 44, 44});
    art.ring = svg("ring");
    art.disc = svg("disc");
    art.roundButton = svg("round_button");
    art.mark = svg("mark");
    art.tapHint = svg("tap_hint");
    art.startMark = svg("start_mark");
    art.splashLogo = svg("splash_logo");
    art.iconVip = svg("icon_vip");
    art.iconLeaderboard = svg("icon_leaderboard");
    art.iconNoAds = svg("icon_noads");
    art.iconGarage = svg("icon_garage");
    art.iconVideo = svg("icon_video");
    art.iconCoin = svg("icon_coin");
    art.settingsButton = svg("settings_button");
    art.optionSound = svg("option_sound");
    art.optionVibration = svg("option_vibration");
    art.optionRestore = svg("option_restore");
    art.optionPrivacy = svg("option_privacy");
    for (int i = 0; i < 10; ++i) {
        art.badges.push_back(svg(("badge_" + std::to_string(i)).c_str()));
    }
    return art;
}

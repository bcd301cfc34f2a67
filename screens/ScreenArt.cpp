/*
 * Reads the interface sprites from the art directory into one ScreenArt value, passing the error
 * list to each read so that loading carries on past a bad file. The tap hint takes a path of its
 * own: its SVG text is read once, and a word from each language table is put into it before the
 * sprite is made.
 */
#include "screens/ScreenArt.h"

#include "shared/ContentErrors.h"
#include "text/LangMgr.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

/// `svg` with its "{KEY}" replaced by the text, escaped for XML.
std::string withWord(std::string svg, const std::string& key, const std::string& text) {
    // The text is escaped one character at a time, so an ampersand that escaping itself adds is
    // not escaped again: "A & B" becomes "A &amp; B".
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    // Just the first mark is replaced; an SVG without the mark comes back unchanged.
    const std::string mark = "{" + key + "}";
    if (const std::size_t at = svg.find(mark); at != std::string::npos) {
        svg.replace(at, mark.size(), escaped);
    }
    return svg;
}

} // namespace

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
    {
        const std::filesystem::path hint = ui / "tap_hint.svg";
        std::ifstream in(hint);
        std::ostringstream text;
        text << in.rdbuf();
        LangMgr& words = LangMgr::Instance();
        // The word tables must be filled before the loop below looks the key up in them.
        words.init();
        const char* key = "HOLD TO DRIVE";
        for (auto [sprite, table] : {std::pair{&art.tapHint, &words.cn}, {&art.tapHintEng, &words.eng}}) {
            std::string problem;
            // A table without the key gives an empty word, so the hint is still drawn, without its
            // words and without an entry in the errors.
            const auto it = table->find(key);
            *sprite = engine::Sprite::fromSvgData(
                withWord(text.str(), key, it == table->end() ? "" : it->second), &problem);
            if (!*sprite) {
                errors.add(hint.string(), "screen art", problem);
            }
        }
    }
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
    art.optionLanguage = svg("option_language");
    // The position in the list is the city index, so the files are added in number order. The game
    // canvas reads entries 0 to 9 without checking the size.
    for (int i = 0; i < 10; ++i) {
        art.badges.push_back(svg(("badge_" + std::to_string(i)).c_str()));
    }
    return art;
}

/*
 * Turns the command line into a CommandLine and writes the help text and man page from the same
 * table. Each row pairs what is shown, an OptionInfo, with a function that checks and stores the
 * value. parseCommandLine looks a name up, finds its value and calls that function, and stops at
 * the first error with a message. helpText and manPage go through optionTable, which exposes the
 * descriptions without the functions, so a new row reaches the parser and both texts at once. The
 * small parse functions at the top do the strict number checking for the rows.
 */
#include "app/options.h"

#include "engine/core/number_text.h"
#include "engine/services/settings.h"
#include "garage/VIPCommandLine.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace {

// Accepts plain decimal digits and nothing else: std::from_chars takes no leading space or plus
// sign, and no minus for an unsigned type. Comparing end with the end of the text rejects "12x",
// where it stops at the x, and a number too big for 64 bits comes back as an error.
bool parseUnsigned(std::string_view text, std::uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

// Both bounds are inclusive and must not be negative, because the casts would turn -1 into a huge
// number. On failure out keeps its old value, which is how defaults survive.
bool parseInt(std::string_view text, int& out, int min, int max) {
    std::uint64_t v = 0;
    if (!parseUnsigned(text, v) || v < static_cast<std::uint64_t>(min) ||
        v > static_cast<std::uint64_t>(max)) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails on "960x2". The
// width is stored before the height is checked, so after a failure only the return value counts.
bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string_view::npos && parseInt(text.substr(0, x), width, 64, 8192) &&
           parseInt(text.substr(x + 1), height, 64, 8192);
}

bool parseSeconds(std::string_view text, double& out) {
    double value = 0;
    // Written as a negated range so that NaN is refused too: it fails both comparisons. Zero is
    // allowed and 1e6 is not.
    if (!engine::parseDecimal(text, value) || !(value >= 0 && value < 1e6)) {
        return false;
    }
    out = value;
    return true;
}

} // namespace

// Reads "5" as levels 5 to 5 and "3-7" as 3 to 7. The first level serves as the lower bound for
// the last, so "7-3" fails, and so does "3-", whose second half is empty.
bool parseLevels(std::string_view text, int& first, int& last) {
    constexpr int kMax = 100000;
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) {
        // The comma expression copies first into last and yields true, and it runs only when the
        // number was valid.
        return parseInt(text, first, 1, kMax) && ((last = first), true);
    }
    return parseInt(text.substr(0, dash), first, 1, kMax) &&
           parseInt(text.substr(dash + 1), last, first, kMax);
}

namespace {

/// A row of the table: what it shows and how it applies a value.
struct Option {
    // An empty value field marks a flag; the parser then refuses a value for it.
    OptionInfo info;
    // Returns false to reject the value. Flag rows get an empty value and return the true they
    // have just assigned, so they cannot fail.
    std::function<bool(CommandLine&, std::string_view)> apply;
};

const std::vector<Option>& options() {
    // Built once, on the first call, and kept for the whole run, so pointers to its rows stay
    // valid. The order of rows is also the order in the help text and the man page.
    static const std::vector<Option> table = {
        {{"--help", "", "show this help and exit"}, [](CommandLine& c, auto) { return c.help = true; }},
        {{"--version", "", "print the version and exit"},
         [](CommandLine& c, auto) { return c.version = true; }},
        {{"--headless", "",
          "no window: the bot plays its current level, in memory or in the --data-dir given (with "
          "--frames: runs that long, untouched)"},
         [](CommandLine& c, auto) { return c.headless = true; }},
        {{"--autoplay", "",
          "the bot plays, as a player would (headless), in memory or in the --data-dir given"},
         [](CommandLine& c, auto) { return c.autoplay = c.headless = true; }},
        {{"--bot", "",
          "in the window: the bot plays, from level A of --levels when given, in memory or in the "
          "--data-dir given"},
         [](CommandLine& c, auto) { return c.bot = true; }},
        {{"--levels", "A-B", "with --autoplay: play levels A to B (default: the current level)"},
         [](CommandLine& c, std::string_view v) { return parseLevels(v, c.firstLevel, c.lastLevel); }},
        {{"--max-attempts", "N", "with --autoplay: tries per level before the run gives up (default 5)"},
         [](CommandLine& c, std::string_view v) { return parseInt(v, c.maxAttempts, 1, 1000); }},
        {{"--move-on", "", "with --autoplay: when a level's tries run out, go on with the next level"},
         [](CommandLine& c, auto) { return c.moveOn = true; }},
        {{"--player", "P",
          "with --autoplay or --bot: perfect (default; sees the whole road, acts at once), human (sees the "
          "screen only, reacts in 0.25 s) or cautious (as human, and lets go whenever a car in sight would "
          "cross the taxi's way)"},
         [](CommandLine& c, std::string_view v) {
             // Stored first and judged afterwards, as in several rows below; that is harmless
             // because a false result ends the parse and run then exits without using the options.
             c.player = v;
             return v == "perfect" || v == "human" || v == "cautious";
         }},
        {{"--report", "FILE", "with --autoplay: write a JSON record of every level attempt"},
         [](CommandLine& c, std::string_view v) { return !(c.report = v).empty(); }},
        {{"--frames", "N", "frames to run (60 per second of game time), headless or in the window"},
         [](CommandLine& c, std::string_view v) {
             // The inner assignment is true by itself, so the number still decides. framesGiven
             // lets the demo modes tell a requested count from the default, and 0 is refused
             // because those modes use it for "no limit".
             return (c.framesGiven = true) && parseUnsigned(v, c.frames) && c.frames > 0;
         }},
        {{"--frame-stats", "FILE", "write every frame's wall times (update, physics, draw, present) as JSON"},
         [](CommandLine& c, std::string_view v) { return !(c.frameStats = v).empty(); }},
        {{"--seed", "N", "random seed; the same seed replays the same run (default 1)"},
         [](CommandLine& c, std::string_view v) { return parseUnsigned(v, c.seed); }},
        {{"--lang", "zh|en",
          "play in Chinese (zh) or English (en), kept as the settings' language switch keeps it (default: "
          "the stored choice, Chinese at first)"},
         [](CommandLine& c, std::string_view v) {
             // Exactly these two are let through, so run can treat anything other than "zh" as
             // English.
             c.language = v;
             return v == "zh" || v == "en";
         }},
        {{"--data-dir", "DIR", "where progress is saved (default $XDG_DATA_HOME/curbside)"},
         [](CommandLine& c, std::string_view v) { return !(c.dataDir = v).empty(); }},
        {{"--content-dir", "DIR", "folder holding content/ and assets/ (default: the installed game data)"},
         [](CommandLine& c, std::string_view v) { return !(c.contentDir = v).empty(); }},
        {{"--size", "WxH", "window or screenshot size in pixels (default 540x960)"},
         [](CommandLine& c, std::string_view v) {
             return (c.sizeGiven = true) && parseSize(v, c.width, c.height);
         }},
        {{"--fullscreen", "", "start in fullscreen (F11 toggles)"},
         [](CommandLine& c, auto) { return c.fullscreen = true; }},
        {{"--debug-overlay", "", "start with the debug overlay shown (F1 toggles it in a window)"},
         [](CommandLine& c, auto) { return c.debugOverlay = true; }},
        {{"--screenshot", "FILE", "write the screen as a PNG (headless, any mode)"},
         [](CommandLine& c, std::string_view v) { return !(c.screenshot = v).empty(); }},
        {{"--at", "SECONDS", "with --screenshot: game time of the picture (default: the final frame)"},
         [](CommandLine& c, std::string_view v) { return parseSeconds(v, c.screenshotAt); }},
        {{"--check-content", "", "load and cross-check all content, print every error"},
         [](CommandLine& c, auto) { return c.checkContent = true; }},
        {{"--dump-level", "N", "build level N headless (with --seed) and print it as JSON"},
         [](CommandLine& c, std::string_view v) { return parseInt(v, c.dumpLevel, 1, 1000000); }},
        {{"--set", "KEY=VALUE",
          "a platform setting (switch.origin, browser.command, leaderboard.android, ...)"},
         [](CommandLine&, std::string_view v) { return engine::settings().parseAssignment(std::string(v)); }},
        {{"--host-reply", "R", "headless advert host: rewarded, closed or never (default rewarded)"},
         [](CommandLine& c, std::string_view v) {
             c.hostReply = v;
             return v == "rewarded" || v == "closed" || v == "never";
         }},
        {{"--remote-switch", "",
          "ask the remote switch endpoint once, wait for its answer (at most 10 s), log the switches"},
         [](CommandLine& c, auto) { return c.remoteSwitch = true; }},
        {{"--demo", "", "show the art demo scene (with --screenshot: offscreen)"},
         [](CommandLine& c, auto) { return c.demo = true; }},
        {{"--ad-demo", "", "a rewarded-video button served by the desktop advert host"},
         [](CommandLine& c, auto) { return c.adDemo = true; }},
        {{"--ad-request", "", "with --ad-demo: press the video button at the first frame"},
         [](CommandLine& c, auto) { return c.adRequest = true; }},
        {{"--vip", "start|end", "begin or end the VIP membership at the game scene's first frame"},
         [](CommandLine&, std::string_view v) { return VIPCommandLine::parse(v); }},
        {{"--garage-demo", "VIEW",
          "the garage on its own: normal, video, vip, offer, gift, road-normal, road-video, road-vip"},
         [](CommandLine& c, std::string_view v) {
             // These names must match the list in runGarageDemo, which checks the view again.
             c.garageView = v;
             return v == "normal" || v == "video" || v == "vip" || v == "offer" || v == "gift" ||
                    v == "road-normal" || v == "road-video" || v == "road-vip";
         }},
        {{"--man", "", "print the man page (roff) and exit"},
         [](CommandLine& c, auto) { return c.man = true; }},
    };
    return table;
}

} // namespace

// Copies the descriptions out of the table once and hands out the same vector on each call.
const std::vector<OptionInfo>& optionTable() {
    static const std::vector<OptionInfo> infos = [] {
        std::vector<OptionInfo> out;
        for (const Option& o : options()) {
            out.push_back(o.info);
        }
        return out;
    }();
    return infos;
}

bool parseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    // Starts at 1 to skip the program name. Options take effect from left to right, so with
    // "--seed 1 --seed 2" the seed ends up as 2.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view inlineValue;
        bool hasInline = false;
        // Splits at the first equals sign only, so "--set=KEY=VALUE" becomes the option --set with
        // the value "KEY=VALUE". Arguments without the two dashes are left whole.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        const Option* found = nullptr;
        for (const Option& o : options()) {
            // -h has no row of its own, so it is matched here and does not show up in the help
            // list.
            if (o.info.name == arg || (arg == "-h" && o.info.name == "--help")) {
                found = &o;
            }
        }
        if (!found) {
            error = "unknown option " + std::string(arg) + " (see --help)";
            return false;
        }
        std::string_view value;
        if (!found->info.value.empty()) {
            // An inline value counts even when empty: "--report=" reaches the row's function with
            // an empty text and is refused there, instead of taking the next argument.
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < argc) {
                // Moves the loop index on as well, so the value is not read again as an option. It
                // is taken as it stands, even if it begins with dashes.
                value = argv[++i];
            } else {
                error = std::string(arg) + " needs a value (" + std::string(found->info.value) + ")";
                return false;
            }
        } else if (hasInline) {
            error = std::string(arg) + " takes no value";
            return false;
        }
        // Whatever earlier options stored stays in out after a failure, so the caller must go by
        // the return value.
        if (!found->apply(out, value)) {
            error = "bad value for " + std::string(arg) + ": '" + std::string(value) + "' (expected " +
                    std::string(found->info.value) + ")";
            return false;
        }
    }
    return true;
}

std::string helpText() {
    std::ostringstream out;
    out << "usage: curbside [options]\n"
           "Hold to drive, let go to brake; pick passengers up and keep clear of the traffic.\n"
           "With no options the game opens in a window (headless demo when there is no display).\n\n";
    for (const OptionInfo& o : optionTable()) {
        std::string left = std::string(o.name) + (o.value.empty() ? "" : " " + std::string(o.value));
        // Pads the left column to 24 characters, or to one more than its length if that is longer.
        // "--seed N" has 8 and gets 16 spaces, while a 30-character entry would still be kept
        // apart from its help by one.
        left.resize(std::max<std::size_t>(left.size() + 1, 24), ' ');
        out << "  " << left << o.help << '\n';
    }
    return out.str();
}

std::string manPage() {
    // In roff a backslash starts an escape and a bare dash may be set as a typographic hyphen, so
    // both get a backslash in front: "--max-attempts" becomes "\-\-max\-attempts". The dashes then
    // stay ones a reader can copy into a shell.
    auto escape = [](std::string_view text) {
        std::string s;
        for (char c : text) {
            if (c == '-' || c == '\\') {
                s += '\\';
            }
            s += c;
        }
        return s;
    };
    std::ostringstream out;
    // CURBSIDE_VERSION is joined to its neighbours by the compiler, so it has to be a string
    // literal.
    out << ".TH CURBSIDE 6 \"\" \"Curbside " CURBSIDE_VERSION "\" \"Games\"\n"
        << ".SH NAME\ncurbside \\- a casual top\\-down taxi game\n"
        << ".SH SYNOPSIS\n.B curbside\n[\\fIoptions\\fR]\n"
        << ".SH DESCRIPTION\nHold the mouse button, a finger, Space or a controller's A button to drive;\n"
           "let go to brake. Pick passengers up, drop them off for a fare and keep clear of the cross\n"
           "traffic and the trains. Escape quits, P pauses, M mutes, F11 toggles fullscreen,\n"
           "F1 shows the debug overlay (colliders, road paths, traffic segments, taxi state).\n"
           "Without a display the game runs its headless demo.\n"
           "The game speaks Chinese (at first) and English: the settings' language button or --lang\n"
           "chooses, and the choice is kept.\n"
        << ".SH OPTIONS\n";
    // Each option becomes a tagged paragraph: the bold name with its value in italics on one line,
    // its help on the next. For --seed the tag line reads ".B \-\-seed \fIN\fR".
    for (const OptionInfo& o : optionTable()) {
        out << ".TP\n.B " << escape(o.name);
        if (!o.value.empty()) {
            out << " \\fI" << escape(o.value) << "\\fR";
        }
        out << '\n' << escape(o.help) << '\n';
    }
    // The exit statuses listed here repeat what run and main return, so a change there needs one
    // here.
    out << ".SH FILES\n.TP\n/usr/games/curbside\nthe game, as the Debian package installs it (bin/curbside "
           "under another prefix)\n"
        << ".TP\n/usr/share/curbside\nthe game data, found at ../share/curbside from the game's folder\n"
        << ".TP\n$XDG_DATA_HOME/curbside/progress.db\nsaved progress (SQLite)\n"
        << ".TP\n$XDG_CONFIG_HOME/curbside/player.conf\nwindow placement, fullscreen and volume\n"
        << ".SH EXIT STATUS\n0 on success, 1 when a run or a check fails, 2 for a bad option.\n";
    return out.str();
}

// The game's command line: a bad option or value ends the program with status 2 and names the option.
#include "tests/engine/store/temp_dir.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Outcome {
    // Stays -1 when the pipe cannot be opened, a value no exited process can give.
    int status = -1;
    std::string stderrText;
};

// Runs the game with `args` (shell-quoted here) and collects its exit status and stderr; its stdout
// goes to `stdoutTo`.
Outcome runGame(const std::string& args, const std::string& stdoutTo = "/dev/null") {
    // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
    // alone moves to the file. Reversed, both would go to the file. The shell interprets `args` as
    // written, so callers quote their own paths, and `--frames ''` passes an empty value.
    const std::string command = std::string("'") + CURBSIDE_APP + "' " + args + " 2>&1 >" + stdoutTo;
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buffer;
    // Reads to the end before pclose, so the game cannot block on a full pipe. Lines longer than
    // the buffer arrive in pieces and are joined by appending.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        out.stderrText += buffer.data();
    }
    const int status = pclose(pipe);
    // Death by a signal becomes 128 plus its number, the shell's own convention: an abort (6)
    // gives 134, which cannot be mistaken for the expected 1 or 2.
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

TEST(CommandLine, BadOptionsExitWithStatusTwoNamingTheOption) {
    struct Case {
        const char* args;
        const char* named;
    };
    // Covers unknown options, missing values and malformed or out-of-range ones; the 23-digit
    // frame count overflows even a 64-bit integer. The last case puts the bad option after valid
    // ones, so parsing must not stop early.
    const std::vector<Case> cases = {
        {"--bogus", "--bogus"},
        {"-x", "-x"},
        {"--frames", "--frames"},
        {"--frames ten", "--frames"},
        {"--frames -1", "--frames"},
        {"--frames 99999999999999999999999", "--frames"},
        {"--frames ''", "--frames"},
        {"--seed 1.5", "--seed"},
        {"--size 0x0", "--size"},
        {"--size 100", "--size"},
        {"--size 99999x99999", "--size"},
        {"--size x", "--size"},
        {"--set", "--set"},
        {"--set novalue", "--set"},
        {"--host-reply maybe", "--host-reply"},
        {"--data-dir", "--data-dir"},
        {"--screenshot", "--screenshot"},
        {"--headless --frames 5 --nonsense", "--nonsense"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome out = runGame(c.args);
        EXPECT_EQ(out.status, 2) << out.stderrText;
        EXPECT_NE(out.stderrText.find(c.named), std::string::npos) << out.stderrText;
        EXPECT_EQ(out.stderrText.find("AddressSanitizer"), std::string::npos) << out.stderrText;
        // UBSan by default prints its report and carries on, so the exit status alone would not
        // reveal one.
        EXPECT_EQ(out.stderrText.find("runtime error"), std::string::npos) << out.stderrText;
    }
}

// Every output the game writes checks its write and its close: a failure is one line naming the file,
// and the exit status is not 0.
TEST(CommandLine, AnOutputThatCannotBeWrittenIsOneLineAndAFailedExit) {
    engine::test::TempDir dir;
    const std::string data = " --data-dir '" + (dir.path() / "data").string() + "'";
    struct Case {
        const char* what;
        std::string args;
        std::string stdoutTo;
        std::string line;
    };
    // On Linux /dev/full opens normally and fails each write with "No space left on device", so
    // with buffered output the error may surface only at a flush or close. The missing folders
    // fail earlier, at opening. The last two cases send stdout itself to /dev/full while stderr
    // still reaches the pipe.
    const Case cases[] = {
        {"the report", "--headless --autoplay --levels 1-1 --report /dev/full" + data, "/dev/null",
         "curbside: cannot write /dev/full: No space left on device\n"},
        {"a screenshot", "--headless --frames 5 --screenshot /dev/full" + data, "/dev/null",
         "curbside: cannot write the screenshot /dev/full: No space left on device\n"},
        {"a screenshot in a missing folder",
         "--headless --frames 5 --screenshot /no/such/dir/shot.png" + data, "/dev/null",
         "curbside: cannot write the screenshot /no/such/dir/shot.png: No such file or directory\n"},
        {"the frame stats", "--headless --frames 5 --frame-stats /dev/full" + data, "/dev/null",
         "curbside: cannot write the frame stats /dev/full: No space left on device\n"},
        {"the frame stats in a missing folder",
         "--headless --frames 5 --frame-stats /no/such/dir/stats.json" + data, "/dev/null",
         "curbside: cannot write the frame stats /no/such/dir/stats.json: No such file or directory\n"},
        {"the help on standard output", "--help", "/dev/full",
         "curbside: cannot write to standard output: No space left on device\n"},
        {"the content check on standard output", "--check-content", "/dev/full",
         "curbside: cannot write to standard output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome out = runGame(c.args, c.stdoutTo);
        EXPECT_NE(out.status, 0) << out.stderrText;
        // The expected text includes its line break, so nothing may follow the system's reason on
        // that line.
        EXPECT_NE(out.stderrText.find(c.line), std::string::npos) << out.stderrText;
        // A failed output must not also be announced as written; "cannot write" does not match
        // this search.
        EXPECT_EQ(out.stderrText.find("written"), std::string::npos) << out.stderrText;
    }
}

// The content check loads what the game loads, through the same code: a fault in the car catalogue,
// the screen art or the garage's art fails the check as it would stop the game.
TEST(CommandLine, TheContentCheckFailsWhatWouldStopTheGame) {
    // Three steps up from tests/reliability/command_line_test.cpp reach the project root. This
    // relies on the compiled-in path still resolving when the test runs.
    const std::filesystem::path source =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
        std::string line;
    };
    // Each entry damages one file in a copy of the game's data and gives the text stderr must
    // contain. The paths start at "assets/" or the file name because the temporary folder in front
    // of them varies.
    const Case cases[] = {
        {"a car catalogue that is not JSON",
         [](const std::filesystem::path& root) { std::ofstream(root / "content" / "cars.json") << "{"; },
         "cars.json:1:2: syntax error while parsing object key - unexpected end of input; expected string "
         "literal"},
        {"a comma deleted in the road templates",
         [](const std::filesystem::path& root) {
             std::fstream file(root / "content" / "roads.json");
             std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
             // Removes the comma but keeps the line break, so the parser stumbles on the following
             // line. The expected 12:3 therefore depends on the layout of roads.json, and moving
             // lines above that point changes it.
             text.erase(text.find(",\n", text.find("\"dash\":")), 1);
             // The whole text is already in memory when this second stream truncates the file.
             std::ofstream(root / "content" / "roads.json", std::ios::trunc) << text;
         },
         "roads.json:12:3: syntax error while parsing object - unexpected string literal; expected ',' or "
         "'}'"},
        {"a car without its art",
         [](const std::filesystem::path& root) {
             // This loss is reported by car and sprite name, unlike the art below, which is
             // reported by file path.
             std::filesystem::remove(root / "assets" / "art" / "cars" / "normal_03_lit.svg");
         },
         "normal 3: art \"cars/normal_03_lit\" gives no sprite"},
        {"missing screen art",
         [](const std::filesystem::path& root) {
             std::filesystem::remove(root / "assets" / "art" / "ui" / "icon_coin.svg");
         },
         "assets/art/ui/icon_coin.svg: screen art: cannot be opened: No such file or directory"},
        {"the garage's lock missing",
         [](const std::filesystem::path& root) {
             std::filesystem::remove(root / "assets" / "art" / "garage" / "lock.svg");
         },
         "assets/art/garage/lock.svg: garage art: cannot be opened: No such file or directory"},
        {"the garage's rays not SVG",
         [](const std::filesystem::path& root) {
             // Opening for output empties the existing file, so it can still be opened and the
             // fault lies in its content.
             std::ofstream(root / "assets" / "art" / "garage" / "sunburst.svg") << "rays";
         },
         "assets/art/garage/sunburst.svg: garage art: is not SVG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's damage out of the next and leaves the
        // project's own files untouched.
        engine::test::TempDir root;
        std::filesystem::copy(source / "content", root.path() / "content",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(source / "assets", root.path() / "assets",
                              std::filesystem::copy_options::recursive);
        // The undamaged copy must pass first; otherwise the failure below could not be put down to
        // the damage.
        ASSERT_EQ(runGame("--check-content --content-dir '" + root.path().string() + "'").status, 0)
            << "the copy checks clean";
        c.spoil(root.path());
        const Outcome out = runGame("--check-content --content-dir '" + root.path().string() + "'");
        // A content fault ends with 1, distinct from the 2 of a bad option, so a mistyped option
        // here could not pass for a detected fault.
        EXPECT_EQ(out.status, 1) << out.stderrText;
        EXPECT_NE(out.stderrText.find(c.line), std::string::npos) << out.stderrText;
    }
}

} // namespace

// The game's command line: a bad option or value ends the program with status 2 and names the option.
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string stderrText;
};

// Runs the game with `args` (shell-quoted here) and collects its exit status and stderr.
Outcome runGame(const std::string& args) {
    const std::string command = std::string("'") + CURBSIDE_APP + "' " + args + " 2>&1 >/dev/null";
    Outcome out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return out;
    }
    std::array<char, 4096> buffer;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        out.stderrText += buffer.data();
    }
    const int status = pclose(pipe);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return out;
}

TEST(CommandLine, BadOptionsExitWithStatusTwoNamingTheOption) {
    struct Case {
        const char* args;
        const char* named;
    };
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
        EXPECT_EQ(out.stderrText.find("runtime error"), std::string::npos) << out.stderrText;
    }
}

} // namespace

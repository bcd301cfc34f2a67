// `curbside --remote-switch` waits for the endpoint's answer and logs the switches it applied.
#include "tests/engine/net/loopback_http_server.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>

namespace {

// The status stays at -1 when the command could not be started or did not exit normally, which
// keeps both apart from real exit codes.
struct CommandRun {
    int status = -1;
    std::string output;
};

// Runs the app through the shell and blocks until it ends. Error output is merged into standard
// output, so the log lines are captured whichever stream they use.
CommandRun remoteSwitch(const std::string& origin) {
    const std::string command =
        std::string("'") + CURBSIDE_APP + "' --remote-switch --set switch.origin=" + origin + " 2>&1";
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    // Reading to the end before closing keeps the child from blocking on a full pipe. A line
    // longer than 511 characters arrives in pieces and is joined again by the appends.
    while (fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    // The value from pclose is a wait status, not an exit code, and has to be unpacked first.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(RemoteSwitchCommand, WaitsForALateAnswerAndLogsTheSwitchesApplied) {
    // This text is wrapped once more as a JSON string before it is served, so the client has to
    // decode twice: first the string, then the object inside it.
    const std::string inner = R"({"status":"1","data":{"1002":{"status":"1"},"1014":{"status":"1"}}})";
    // Answered 1.5 s after the request: far longer than the frames of an unpaced loop take.
    engine::test::LoopbackHttpServer server(nlohmann::json(inner).dump(), 200,
                                            std::chrono::milliseconds(1500));
    const auto started = std::chrono::steady_clock::now();
    const CommandRun run = remoteSwitch(server.origin());
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(
        run.output.find("remote switch applied: adShow 1, permanent_banner 1, forceToExit 0, autoVedio 1"),
        std::string::npos)
        << run.output;
    // Waiting must not turn into asking again: one request covers the whole 1.5 s.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_LT(took, std::chrono::seconds(8)) << "it ends once the answer is handled";
}

TEST(RemoteSwitchCommand, AnEndpointThatDoesNotAnswerIsGivenUpAfterTenSeconds) {
    // Answered only after the request's own 10 s bound.
    engine::test::LoopbackHttpServer server("{}", 200, std::chrono::milliseconds(12000));
    const auto started = std::chrono::steady_clock::now();
    const CommandRun run = remoteSwitch(server.origin());
    const auto took = std::chrono::steady_clock::now() - started;
    // Exit code 1 tells a script that no answer came, while the log still reports the values that
    // remain in force.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(
                  "remote switch: no answer, kept: adShow 0, permanent_banner 0, forceToExit 0, autoVedio 0"),
              std::string::npos)
        << run.output;
    // The lower bound proves that the full wait was granted; the upper one leaves room for
    // starting and ending the process.
    EXPECT_GE(took, std::chrono::seconds(10));
    EXPECT_LT(took, std::chrono::seconds(20));
}

} // namespace

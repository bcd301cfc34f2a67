#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace reliability_test {

/// The store client tool (or the game) running in a child process, with its report lines and its
/// stderr collected.
class StoreClientProcess {
public:
    /// How the child is started.
    struct Setup {
        std::vector<std::string> args; // after the program name; --report-fd 3 is added
        bool game = false;             // run the game instead, its stdout as the report
        std::string gameProgram;       // with `game`: that build of the game (default: this build's)
        long fileSizeLimit = 0;        // RLIMIT_FSIZE in bytes when > 0 (SIGXFSZ ignored: writes fail)
        bool dropToNobody = false;     // run as the nobody user (when started as root)
        std::vector<std::string> env;  // NAME=value entries added to this process's environment
    };

    explicit StoreClientProcess(const Setup& setup) {
        int report[2];
        int errors[2];
        if (pipe2(report, O_CLOEXEC) != 0 || pipe2(errors, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> args = setup.args;
        args.insert(args.begin(), !setup.game                 ? CURBSIDE_STORE_CLIENT_TOOL
                                  : setup.gameProgram.empty() ? CURBSIDE_APP
                                                              : setup.gameProgram.c_str());
        if (!setup.game) {
            args.insert(args.end(), {"--report-fd", "3"});
        }
        const int reportTo = setup.game ? 1 : 3;
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment = setup.env;
        for (char** entry = environ; *entry; ++entry) {
            environment.emplace_back(*entry); // after the added ones, which win
        }
        std::vector<char*> envp;
        for (std::string& e : environment) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        const passwd* nobody = setup.dropToNobody ? getpwnam("nobody") : nullptr;
        pid_ = fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls from here to exec.
            dup2(report[1], reportTo);
            dup2(errors[1], 2);
            if (setup.fileSizeLimit > 0) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit),
                                   static_cast<rlim_t>(setup.fileSizeLimit)};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (nobody && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) {
                _exit(120);
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(121);
        }
        close(report[1]);
        close(errors[1]);
        reportFd_ = report[0];
        errorFd_ = errors[0];
    }

    ~StoreClientProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            wait();
        }
        closeFds();
    }
    StoreClientProcess(const StoreClientProcess&) = delete;
    StoreClientProcess& operator=(const StoreClientProcess&) = delete;

    bool started() const { return pid_ > 0; }

    /// Collects output until `deadline` or until the child closes its ends; true once a full line
    /// starting with `until` has arrived (if given) before the deadline.
    bool pump(std::chrono::steady_clock::time_point deadline, const std::string& until = {}) {
        for (;;) {
            if (!until.empty() && hasLine(until)) {
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || (reportFd_ < 0 && errorFd_ < 0)) {
                return until.empty();
            }
            pollfd fds[2] = {{reportFd_, POLLIN, 0}, {errorFd_, POLLIN, 0}};
            if (poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                return false;
            }
            drain(reportFd_, fds[0].revents, report_);
            drain(errorFd_, fds[1].revents, errors_);
        }
    }

    /// Kills the child with SIGKILL and collects what it reported before it died.
    void killNow() {
        kill(pid_, SIGKILL);
        wait();
    }

    /// Waits for the child to end and collects all its output. Returns the wait status.
    int wait() {
        if (!reaped_) {
            pump(std::chrono::steady_clock::now() + std::chrono::seconds(120));
            while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
        }
        return status_;
    }

    /// Every complete report line so far.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::size_t start = 0;
        for (std::size_t end; (end = report_.find('\n', start)) != std::string::npos; start = end + 1) {
            out.push_back(report_.substr(start, end - start));
        }
        return out;
    }
    const std::string& errors() const { return errors_; }

private:
    bool hasLine(const std::string& prefix) const {
        for (const std::string& line : lines()) {
            if (line.starts_with(prefix)) {
                return true;
            }
        }
        return false;
    }

    void drain(int& fd, short events, std::string& into) {
        if (fd < 0 || events == 0) {
            return;
        }
        char buffer[8192];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            close(fd);
            fd = -1;
        }
    }

    void closeFds() {
        for (int* fd : {&reportFd_, &errorFd_}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }

    pid_t pid_ = -1;
    int reportFd_ = -1;
    int errorFd_ = -1;
    int status_ = 0;
    bool reaped_ = false;
    std::string report_;
    std::string errors_;
};

} // namespace reliability_test

// Plays at the progress store the way the game does, for the store soak and fault tests: levels of
// fares, level ups, car purchases and VIP changes, with flushes at pause, focus loss and quit. Every
// write is reported on --report-fd before it is made, and every completed flush after it returns:
//   ready <persistent 0|1> <CurrentLevel>   the store is open
//   set <key> i <value> | set <key> s <value>
//   flushed                                 everything reported before is in the file
//   done <levels>                           all levels played
// Exit status: 0 done, 2 bad option, 3 the store gave back something other than what was written.
#include "engine/core/binary_date_time.h"
#include "engine/store/pref_store.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

struct Options {
    std::string dataDir;
    int reportFd = -1;
    std::uint64_t seed = 1;
    std::uint64_t levels = 0; // 0: play until killed
    std::uint64_t paceMicros = 200;
};

class Client {
public:
    explicit Client(const Options& options) : options_(options), random_(options.seed) {}

    int run() {
        open();
        for (std::uint64_t level = 0; options_.levels == 0 || level < options_.levels; ++level) {
            if (!playLevel()) {
                return 3;
            }
        }
        report("done " + std::to_string(options_.levels));
        store_.reset();
        return 0;
    }

private:
    void open() {
        store_ = engine::PrefStore::open(options_.dataDir);
        report("ready " + std::to_string(store_->persistent() ? 1 : 0) + " " +
               std::to_string(store_->getInt("CurrentLevel")));
    }

    void report(const std::string& line) {
        if (options_.reportFd < 0) {
            return;
        }
        const std::string text = line + "\n";
        // One write per line: a pipe never splits it, so a kill leaves whole lines only.
        if (write(options_.reportFd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            std::_Exit(4);
        }
    }

    void pace() {
        if (options_.paceMicros > 0) {
            std::this_thread::sleep_for(
                std::chrono::microseconds(roll(0, static_cast<int>(options_.paceMicros))));
        }
    }

    int roll(int min, int max) { return std::uniform_int_distribution(min, max)(random_); }

    bool setInt(const std::string& key, int value) {
        report("set " + key + " i " + std::to_string(value));
        store_->setInt(key, value);
        pace();
        return store_->getInt(key, value ^ 1) == value;
    }

    bool setString(const std::string& key, const std::string& value) {
        report("set " + key + " s " + value);
        store_->setString(key, value);
        pace();
        return store_->getString(key) == value;
    }

    bool add(const std::string& key, int amount) { return setInt(key, store_->getInt(key) + amount); }

    void flush() {
        if (store_->flush()) {
            report("flushed");
        }
    }

    // One load of the game scene and one run to the finish line.
    bool playLevel() {
        bool ok = true;
        if (store_->getString("CarType").empty()) {
            ok = ok && setString("CarType", "NormalCar");
        }
        ok = ok && setInt("NormalCar0", 1);
        if (store_->getInt("CurrentLevel") == 0) {
            ok = ok && setInt("CurrentLevel", 1);
        }
        const int fareFactor = store_->getInt("VIP") == 1 ? 2 : 1;
        for (int passenger = roll(3, 5); ok && passenger > 0; --passenger) {
            ok = add("Cash", roll(20, 43) * fareFactor) &&
                 setInt("inspireTextIndex", (store_->getInt("inspireTextIndex") + 1) % 12);
        }
        const int level = store_->getInt("CurrentLevel");
        ok = ok && setInt("CurrentLevel", level + 1) && store_->getInt("CurrentLevel") == level + 1;
        ok = ok && setInt("NewYorkShown", store_->getInt("NewYorkShown") == 1 ? 0 : 1) &&
             setInt("NormalLocationCount", (store_->getInt("NormalLocationCount") + 1) % 9) &&
             add("GamesPlayed", 1);
        if (roll(0, 2) == 0) {
            ok = ok && visitGarage();
        }
        if (roll(0, 3) == 0) {
            flush(); // the app is paused
        }
        if (roll(0, 5) == 0) {
            flush(); // the app loses focus
        }
        if (roll(0, 9) == 0) {
            store_.reset(); // the player quits and starts the game again
            open();
        }
        return ok;
    }

    bool visitGarage() {
        bool ok = true;
        if (store_->getInt("Cash") >= 1000) {
            const int id = roll(1, 17);
            ok = add("Cash", -1000) && setInt("NormalCar" + std::to_string(id), 1) &&
                 setString("CarType", "NormalCar") && setInt("CarId", id);
        }
        const int video = roll(0, 3);
        const std::string counter = "VideoRemained" + std::to_string(video);
        if (ok && store_->getInt("VideoCar" + std::to_string(video)) == 0) {
            const int left = store_->getInt(counter);
            ok = setInt(counter, left == 0 ? 4 : left - 1);
            if (ok && left == 1) {
                ok = setInt("VideoCar" + std::to_string(video), 1) && setString("CarType", "VideoCar") &&
                     setInt("CarId", video);
            }
        }
        const bool vip = store_->getInt("VIP") == 1;
        if (ok && roll(0, 3) == 0) {
            ok = setInt("VIP", vip ? 0 : 1) && setInt("IndicatorForVIP", vip ? 0 : 1);
            for (int n = 0; ok && n < 3; ++n) {
                ok = setInt("VIPCar" + std::to_string(n), vip ? 0 : 1);
            }
            if (ok && !vip) {
                ok = setString("sysString",
                               engine::binary_date_time::toText(std::chrono::system_clock::now()));
            } else if (ok && store_->getString("CarType") == "VIPCar") {
                ok = setString("CarType", "NormalCar") && setInt("CarId", 0);
            }
        } else if (ok && vip && roll(0, 1) == 0) {
            const int id = roll(0, 2);
            ok = setString("CarType", "VIPCar") && setInt("CarId", id);
        }
        return ok;
    }

    Options options_;
    std::mt19937 random_;
    std::unique_ptr<engine::PrefStore> store_;
};

bool parseNumber(std::string_view text, std::uint64_t& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

int usage(const char* problem, const char* option) {
    std::fprintf(stderr, "curbside-store-client: %s %s\n", problem, option);
    std::fprintf(stderr, "usage: curbside-store-client --data-dir DIR [--report-fd FD] [--seed N] "
                         "[--levels N] [--pace-us N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            return usage("missing value or unknown option", argv[i]);
        }
        const char* value = argv[++i];
        std::uint64_t number = 0;
        if (arg == "--data-dir") {
            options.dataDir = value;
            continue;
        }
        if (!parseNumber(value, number)) {
            return usage("bad value for", argv[i - 1]);
        }
        if (arg == "--report-fd" && number < 1024) {
            options.reportFd = static_cast<int>(number);
        } else if (arg == "--seed") {
            options.seed = number;
        } else if (arg == "--levels") {
            options.levels = number;
        } else if (arg == "--pace-us" && number < 1'000'000) {
            options.paceMicros = number;
        } else {
            return usage("unknown option or value out of range:", argv[i - 1]);
        }
    }
    if (options.dataDir.empty()) {
        return usage("missing", "--data-dir");
    }
    return Client(options).run();
}

/*
 * Keeps progress as a key/value map in memory, which answers every read, and queues each changed
 * value with a writer for the database file. Opening a store locks the data directory before
 * touching the database, so a second game can neither write to the file nor move it aside. When
 * the lock or the database fails, the store falls back to memory, to writes that wait for the
 * file, or to a fresh file after a corrupt one is moved away. A store without a writer is memory
 * only. One process-wide store sits in a static slot that prefs() fills on demand and
 * installPrefs() exchanges.
 */
#include "engine/store/pref_store.h"

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/store/pref_database.h"
#include "engine/store/pref_writer.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

constexpr const char* fileName = "progress.db";
constexpr const char* lockName = "progress.lock";
// SQLite finds these files by appending the suffix to the database's name, so they have to move
// together with it.
constexpr const char* sidecarSuffixes[] = {"-wal", "-shm", "-journal"};

void logMemoryOnly(const std::filesystem::path& where, const std::string& why) {
    log::error("cannot open progress store " + where.string() + ": " + why +
               "; progress is kept in memory only");
}

// A memory-only store that starts from whatever can still be read from `file`.
std::unique_ptr<PrefStore> memoryOnly(const std::filesystem::path& file, const std::string& why) {
    PrefMap values;
    const char* read = "";
    // Read before logging, so that a single line gives both the fault and how much progress was
    // recovered. With Nothing the map is empty and the store starts from scratch.
    switch (PrefDatabase::readOnly(file, values)) {
    case PrefDatabase::ReadOnly::Latest:
        read = "; the saved progress was read";
        break;
    case PrefDatabase::ReadOnly::MainFileOnly:
        read = "; the saved progress was read without its last changes (its write-ahead log cannot be read)";
        break;
    case PrefDatabase::ReadOnly::Nothing:
        break;
    }
    logMemoryOnly(file, why + read);
    return PrefStore::inMemory(std::move(values));
}

// Reads what is saved in `file`, which cannot be opened for writing now, for a store whose writes wait
// until it can. False when the saved progress cannot be read whole: writing then could replace a value
// the game never saw.
bool readForLater(const std::filesystem::path& file, const std::string& why, PrefMap& values) {
    std::error_code ec;
    // For a missing file file_size() returns the largest uintmax_t, which is above 0; the test of
    // ec, set by the call to its left, is what makes it count as not saved.
    const bool saved = std::filesystem::file_size(file, ec) > 0 && !ec;
    values.clear();
    const PrefDatabase::ReadOnly read = PrefDatabase::readOnly(file, values);
    // A missing or empty file passes even if nothing could be read, as there is no progress to
    // overwrite. MainFileOnly is refused too: its values may be older than those in the log.
    if (saved && read != PrefDatabase::ReadOnly::Latest) {
        values.clear();
        return false;
    }
    log::error("cannot open progress store " + file.string() + " for writing: " + why +
               (read == PrefDatabase::ReadOnly::Latest ? "; the saved progress was read" : "") +
               "; progress is kept in memory and saved once the file can be written again");
    return true;
}

// A name next to `file` that is not taken yet: progress.db.corrupt-YYYYmmdd-HHMMSS[-N].
std::filesystem::path asideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".corrupt-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    // Two moves within one second get the same stamp: the second finds the plain name taken and
    // tries "-1", then "-2".
    for (int n = 1; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the file and its journal files aside. Returns where it went, or empty on failure.
std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path target = asideName(file);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* suffix : sidecarSuffixes) {
        const std::filesystem::path sidecar = file.string() + suffix;
        if (std::filesystem::exists(sidecar, ec)) {
            // The journals take the new base name, e.g. "-wal" goes after the stamp, so they still
            // belong to the moved database. Left under the old name, they would be taken for the
            // fresh database's own.
            std::filesystem::rename(sidecar, target.string() + suffix, ec);
            if (ec) {
                error = "cannot move " + sidecar.string() + ": " + ec.message();
                return {};
            }
        }
    }
    return target;
}

std::unique_ptr<PrefStore>& current() {
    static std::unique_ptr<PrefStore> store;
    return store;
}

} // namespace

// An advisory lock on the data directory (its progress.lock file), held while this object lives, so
// that two games never write over each other's progress. The kernel drops it when the process dies.
class PrefStore::DirLock {
public:
    // InUse means someone else holds the lock; Unavailable means the lock file could not be opened
    // or locked at all, so nothing is known about other games.
    enum class Outcome { Held, InUse, Unavailable };

    explicit DirLock(const std::filesystem::path& dataDir) {
        const std::filesystem::path file = dataDir / lockName;
        // O_CLOEXEC keeps a child process from inheriting the descriptor, which would hold the
        // lock after the game has quit.
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        // flock() needs no write access, so a lock file that belongs to another user can still be
        // locked through a read-only descriptor.
        if (fd_ < 0) {
            fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        }
        if (fd_ < 0) {
            problem_ = std::strerror(errno);
            return;
        }
        while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) {
                continue;
            }
            outcome_ = errno == EWOULDBLOCK ? Outcome::InUse : Outcome::Unavailable;
            // Taken before close(), which may change errno.
            problem_ = std::strerror(errno);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        outcome_ = Outcome::Held;
    }
    // Closing the descriptor releases the lock. The file itself stays: if it were deleted, one
    // game could hold the old file while another locks a new one of the same name.
    ~DirLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    DirLock(const DirLock&) = delete;
    DirLock& operator=(const DirLock&) = delete;

    Outcome outcome() const { return outcome_; }
    const std::string& problem() const { return problem_; }

private:
    // Open only while the lock is held, otherwise -1.
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::string problem_;
};

PrefStore::PrefStore(PrefMap values, std::unique_ptr<PrefWriter> writer)
    : values_(std::move(values)), writer_(std::move(writer)) {}

// Defined here because DirLock is a complete type only in this file.
PrefStore::~PrefStore() = default;

std::unique_ptr<PrefStore> PrefStore::inMemory(PrefMap values) {
    return std::unique_ptr<PrefStore>(new PrefStore(std::move(values), nullptr));
}

std::unique_ptr<PrefStore> PrefStore::open(const std::filesystem::path& dataDir, IfInUse ifInUse) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        logMemoryOnly(dataDir, "cannot create the data directory: " + ec.message());
        return inMemory();
    }
    const std::filesystem::path file = dataDir / fileName;
    auto lock = std::make_unique<DirLock>(dataDir);
    if (lock->outcome() == DirLock::Outcome::InUse) {
        if (ifInUse == IfInUse::Refuse) {
            // The only null result; every other path gives a usable store.
            return nullptr;
        }
        return memoryOnly(file, "another game is using " + dataDir.string());
    }
    if (lock->outcome() == DirLock::Outcome::Unavailable) {
        // Nothing would guard the file against a second game: it is read, never written.
        return memoryOnly(file, "cannot lock " + (dataDir / lockName).string() + ": " + lock->problem());
    }
    // Runs at most twice: a corrupt file is moved aside and a fresh one tried, and a second
    // corrupt result ends in an empty memory store. The values are declared inside, so nothing
    // carries over from the first pass.
    for (bool movedAside = false;; movedAside = true) {
        PrefMap values;
        auto opened = PrefDatabase::open(file, values);
        std::unique_ptr<PrefWriter> writer;
        if (auto* database = std::get_if<std::unique_ptr<PrefDatabase>>(&opened)) {
            writer = std::make_unique<PrefWriter>(std::move(*database));
        } else {
            const auto& failure = std::get<PrefDatabase::OpenError>(opened);
            if (failure.failure == PrefDatabase::Failure::ReadOnly) {
                return memoryOnly(file, failure.message);
            }
            if (failure.failure == PrefDatabase::Failure::Unavailable) {
                // A fault that may pass: the writes wait for it, once everything saved was read.
                if (!readForLater(file, failure.message, values)) {
                    // With no writer, nothing can overwrite the unread progress. memoryOnly()
                    // reads the file again and keeps even a partial result.
                    return memoryOnly(file, failure.message);
                }
                // There is no open database to hand over, so the writer gets only the path.
                writer = std::make_unique<PrefWriter>(file);
            } else if (movedAside) {
                logMemoryOnly(file, failure.message);
                return inMemory();
            } else {
                std::string error;
                const std::filesystem::path aside = moveAside(file, error);
                if (aside.empty()) {
                    logMemoryOnly(file, "it is corrupt (" + failure.message +
                                            ") and cannot be moved aside: " + error);
                    return inMemory();
                }
                log::error("progress store " + file.string() + " is corrupt (" + failure.message +
                           "); moved it to " + aside.string() + " and started a fresh store");
                continue;
            }
        }
        std::unique_ptr<PrefStore> store(new PrefStore(std::move(values), std::move(writer)));
        // The store now holds the lock for its own lifetime; on the earlier returns it is released
        // with the local variable.
        store->lock_ = std::move(lock);
        return store;
    }
}

// A value of the other type is not converted: after setString(key, "5") this gives the fallback,
// not 5.
int PrefStore::getInt(std::string_view key, int fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return fallback;
    }
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

std::string PrefStore::getString(std::string_view key, std::string_view fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::string(fallback);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

void PrefStore::setInt(std::string_view key, int value) {
    set(key, value);
}

void PrefStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

// Setting an equal value queues nothing, so setting 5 twice writes once. The type counts as well:
// int 5 and string "5" differ, and the later one replaces the earlier.
void PrefStore::set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) {
        return;
    }
    if (writer_) {
        // Must come before the map update below, which moves the value away.
        writer_->enqueue(key, value);
    }
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

// False for a memory-only store, as nothing reaches a file.
bool PrefStore::flush() {
    return writer_ && writer_->flush();
}

void PrefStore::commitSoon() {
    if (writer_) {
        writer_->commitSoon();
    }
}

// Can change while the game runs, as it follows the writer's current state.
bool PrefStore::persistent() const {
    return writer_ && !writer_->failed();
}

// The reference is good until installPrefs() swaps the store out and its caller destroys it, so it
// should not be kept across that call.
PrefStore& prefs() {
    auto& store = current();
    if (!store) {
        store = PrefStore::inMemory();
    }
    return *store;
}

// Flushes the outgoing store, then returns it, or null if there was none. It keeps its directory
// lock until destroyed, so it has to go before the same directory can be opened for writing again.
// Installing null empties the slot, and the next prefs() creates an empty memory store.
std::unique_ptr<PrefStore> installPrefs(std::unique_ptr<PrefStore> store) {
    auto& slot = current();
    if (slot) {
        slot->flush();
    }
    slot.swap(store);
    return store;
}

std::filesystem::path defaultDataDir() {
    return userDir("XDG_DATA_HOME", ".local/share");
}

} // namespace engine

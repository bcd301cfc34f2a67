/*
 * Plays a range of levels with a bot in fixed time steps and records how each attempt went.
 * runAutoplay sets up the progress store, the native host and the game data, hands over to
 * playLevels, then writes the JSON report and puts the previous host and store back. In playLevels
 * the bot acts, the world steps and a tracker samples the scene, while a scene-loaded listener
 * closes one attempt and opens the next. The tracker reads the scene through GameManager::Instance
 * and GameCanvasControl::Instance, and the level to play passes through the "CurrentLevel"
 * preference. The store has to be installed before playLevels runs, because it fetches and writes
 * it there.
 */
#include "bot/AutoplayRun.h"

#include "bot/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/GameScene.h"
#include "core/GameSetup.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/platform_sdl/sdl_app.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/services/native_host.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "level/GenerateRoad.h"
#include "level/content/LevelContent.h"
#include "screens/GameCanvasControl.h"
#include "screens/GameOverPanelControl.h"
#include "taxi/TargetWalker.h"
#include "traffic/CarSpawner.h"
#include "traffic/CrossingControl.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/TrainSpwaner.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The step given to the world, the amount the real clock advances, and the factor that turns
// frames into seconds: 90 frames make 1.5 seconds.
constexpr float kFrame = 1.0f / 60.0f;

/// The vehicle that hit the taxi in the crash going on now, as its crossing counts it.
const EnemyCarControl* crashVehicle(const GameManager& manager) {
    for (const auto& vehicle : manager.HitByCarEnemy) {
        const auto* control = vehicle ? vehicle->getComponent<EnemyCarControl>() : nullptr;
        // Entries may be null or lack the component. A control that passes has at least one of TS
        // and CS set, so crashCrossing can turn to CS when TS is null.
        if (control && ((control->TS && control->TS->CC) || (control->CS && control->CS->CC))) {
            return control;
        }
    }
    return nullptr;
}

/// The crossing whose vehicle hit the taxi in the crash going on now.
CrossingControl* crashCrossing(const GameManager& manager) {
    if (const EnemyCarControl* control = crashVehicle(manager)) {
        return control->TS ? control->TS->CC.get() : control->CS->CC.get();
    }
    // With no matching vehicle the manager's own DeadCrossing is used. It may be null, which
    // describeCrossing accepts.
    return manager.DeadCrossing.get();
}

/// Which lane of its crossing a vehicle came from and which way it went.
std::string laneOf(const EnemyCarControl& control, engine::Vec3 velocity) {
    // Stays "train" for a vehicle with TS set, and for one without a CS that has a crossing.
    std::string lane = "train";
    if (!control.TS && control.CS && control.CS->CC) {
        const auto& lanes = control.CS->CC->CarSpawners;
        std::size_t index = 0;
        // The lane is found by pointer identity in the crossing's spawner list and numbered from
        // 1, so the second of three spawners gives "lane 2 of 3".
        while (index < lanes.size() && lanes[index].get() != control.CS.get()) {
            ++index;
        }
        lane = "lane " + std::to_string(index + 1) + " of " + std::to_string(lanes.size());
        if (control.followPath) {
            lane += ", curved";
        }
    }
    // The larger component decides the direction and a tie counts as horizontal: (-3, 1) gives ",
    // right to left". Below the 0.1 threshold nothing is added, which also covers the zero
    // velocity passed for a vehicle the bot has no track of.
    if (std::abs(velocity.x) >= std::abs(velocity.y) && std::abs(velocity.x) > 0.1f) {
        lane += velocity.x > 0 ? ", left to right" : ", right to left";
    } else if (std::abs(velocity.y) > 0.1f) {
        lane += velocity.y > 0 ? ", upwards" : ", downwards";
    }
    return lane;
}

/// Template index and kind of a crossing as the road builder placed it; own crossings of road pieces
/// and decorations have no template index and a kind like "road 46 railway".
void describeCrossing(const GameManager& manager, const LevelContent& content,
                      const CrossingControl* crossing, std::optional<int>& index, std::string& kind) {
    // Cleared first, so that an early return or a search without a match leaves both outputs empty
    // rather than holding old values.
    index.reset();
    kind.clear();
    const GenerateRoad* road = manager.RG.get();
    if (!crossing || !road) {
        return;
    }
    const engine::GameObject& object = crossing->gameObject();
    const auto& layouts = content.crossingContent.crossings();
    const auto& record = road->record();
    // Template crossings are tried first, then road pieces, then decorations; the first ancestor
    // that matches ends the search.
    for (const auto& placed : record.crossings) {
        if (placed.object && placed.templateIndex >= 0 &&
            object.transform().isChildOf(placed.object->transform())) {
            index = placed.templateIndex;
            // The index is reported even when it lies outside the layouts; only the kind then
            // stays empty.
            if (placed.templateIndex >= 0 &&
                static_cast<std::size_t>(placed.templateIndex) < layouts.size()) {
                kind = layouts[static_cast<std::size_t>(placed.templateIndex)].kind;
            }
            return;
        }
    }
    // Sets the kind alone and leaves the index empty. Key "road 46" with a railway layout becomes
    // "road 46 railway"; without a layout it stays "road 46".
    auto own = [&](const std::string& key) {
        const auto* layout = content.crossingContent.ownCrossing(key);
        kind = key + (layout ? " " + layout->kind : "");
    };
    const engine::Transform& pieces = road->transform();
    // Child i of the road is taken to be record.pieces[i], so the two must keep the same order.
    // The loop stops at the shorter of them.
    for (std::size_t i = 0; i < pieces.childCount() && i < record.pieces.size(); ++i) {
        if (object.transform().isChildOf(pieces.getChild(i))) {
            own("road " + std::to_string(record.pieces[i].type));
            return;
        }
    }
    for (const auto& placed : record.decorations) {
        if (placed.object && object.transform().isChildOf(placed.object->transform())) {
            own("deco " + std::to_string(placed.templateIndex));
            return;
        }
    }
}

/// VmRSS of this process in kB, or 0 when /proc cannot tell.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // In a line such as "VmRSS:   51234 kB" the number is read from just after the
        // six-character label; strtol skips the blanks and stops before the unit. If the file
        // cannot be opened, the loop never runs and the result is 0.
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// An empty index becomes JSON null, so that template 0 can be told apart from no template.
nlohmann::json crossingJson(const std::optional<int>& index) {
    return index ? nlohmann::json(*index) : nlohmann::json(nullptr);
}

/// Follows the attempt in progress frame by frame, from what the scene shows.
class AttemptTracker {
public:
    // Only references are kept, so the world, the content and the bot must outlive the tracker.
    AttemptTracker(const engine::World& world, const LevelContent& content, const AutoPlayer& bot)
        : world_(world), content_(content), bot_(bot) {}

    // Drops everything gathered for the attempt before. With wasOver_ cleared, the first sample
    // that shows GameOver counts as a new crash.
    void begin(int level, std::uint64_t frame) {
        current_ = AutoplayAttempt{};
        current_.level = level;
        startFrame_ = frame;
        wasOver_ = false;
        running_ = true;
    }
    bool running() const { return running_; }
    const AutoplayAttempt& current() const { return current_; }

    /// Reads the scene after a frame.
    void sample(std::uint64_t frame) {
        // Time is updated before the scene is looked at, so the attempt limit in playLevels still
        // takes effect while there is no taxi or HUD.
        current_.frames = frame - startFrame_;
        current_.seconds = static_cast<double>(current_.frames) * kFrame;
        const GameManager* manager = GameManager::Instance;
        const GameCanvasControl* hud = GameCanvasControl::Instance;
        const TargetWalker* taxi = manager ? manager->Car.get() : nullptr;
        // Without both objects the other figures keep their last sampled values instead of falling
        // to zero.
        if (!taxi || !hud) {
            return;
        }
        current_.passengers = static_cast<int>(taxi->MenToPickUpList.size());
        current_.delivered = taxi->MenDropped;
        current_.cash = hud->CashCollectedInThisRun;
        const GameOverPanelControl* panel = GameOverPanelControl::Instance;
        // Fares follow the cash until the panel reports the double reward, then stay frozen, so
        // that the difference is the reward. If cash goes from 120 to 240 with that flag set,
        // fares stay 120 and reward becomes 120.
        if (!panel || !panel->Money2XCollected) {
            current_.fares = current_.cash;
        }
        current_.reward = current_.cash - current_.fares;
        // Remembered here because end() decides on "completed" from the last sample, not from the
        // taxi.
        complete_ = taxi->LevelComplete;
        // Only the change from not over to over records a crash; GameOver staying set over many
        // frames adds no more.
        if (taxi->GameOver && !wasOver_) {
            AutoplayCrash crash;
            describeCrossing(*manager, content_, crashCrossing(*manager), crash.crossing, crash.kind);
            if (const EnemyCarControl* vehicle = crashVehicle(*manager)) {
                const auto track = bot_.track(vehicle->gameObject());
                crash.lane = laneOf(*vehicle, track ? track->velocity : engine::Vec3{});
                // A negative inSightSince means the vehicle was not seen, and inSight then keeps
                // its -1. If it came into sight at 12.0 and the crash is sampled at 13.5, inSight
                // is 1.5.
                if (track && track->inSightSince >= 0) {
                    crash.inSight = world_.time().time - track->inSightSince;
                }
            }
            // Added even when no vehicle was found, since end() takes an empty list to mean that
            // the attempt got stuck.
            current_.crashes.push_back(crash);
        }
        // The opposite change: play went on after a game over. It counts as a second chance only
        // if the bot tapped for it.
        if (!taxi->GameOver && wasOver_ && bot_.secondChanceTapped()) {
            current_.secondChance = true;
        }
        // Must come after both comparisons above, which need the value from the sample before.
        wasOver_ = taxi->GameOver;
    }

    /// Closes the attempt with its result.
    AutoplayAttempt end(bool stuck) {
        running_ = false;
        current_.rssKb = residentKb();
        // Completion outranks earlier crashes: an attempt that crashed, used the second chance and
        // finished is "completed", with the crash still listed but no crossing blamed. Otherwise a
        // stuck attempt stays "stuck" even if it had crashes, and a crashed one takes its crossing
        // from the last crash.
        if (complete_) {
            current_.result = "completed";
        } else if (stuck || current_.crashes.empty()) {
            current_.result = "stuck";
            current_.note = taxiNote();
        } else {
            current_.result = "crashed";
            current_.crossing = current_.crashes.back().crossing;
            current_.crossingKind = current_.crashes.back().kind;
        }
        return current_;
    }

private:
    static std::string taxiNote() {
        const GameManager* manager = GameManager::Instance;
        const TargetWalker* taxi = manager ? manager->Car.get() : nullptr;
        if (!taxi) {
            return "no taxi";
        }
        const engine::Vec3 at = taxi->transform().position();
        const GameCanvasControl* hud = GameCanvasControl::Instance;
        char text[320];
        // The text is cut if it outgrows the buffer. A missing HUD reads as touches ignored, and
        // missing Roads as 0 pieces.
        std::snprintf(
            text, sizeof text,
            "taxi at (%.1f, %.1f), speed %.1f, %s%s%s%s, touches %s, held %d, picked %d, dropped %d, "
            "road piece %d of %zu",
            at.x, at.y, taxi->m_speed, taxi->m_running ? "running" : "not running",
            taxi->pickUpAction ? ", approaching a stop" : "", taxi->stopAction ? ", at a stop" : "",
            taxi->ContinueState ? ", being put back" : "",
            hud && hud->permitTouching ? "passed on" : "ignored", taxi->TouchDetected ? 1 : 0,
            taxi->menPicked, taxi->MenDropped, taxi->nextRoad,
            taxi->Roads ? taxi->Roads->childCount() : std::size_t{0});
        return text;
    }

    const engine::World& world_;
    const LevelContent& content_;
    const AutoPlayer& bot_;
    AutoplayAttempt current_;
    std::uint64_t startFrame_ = 0;
    bool wasOver_ = false;
    bool complete_ = false;
    bool running_ = false;
};

} // namespace

const char* playerName(AutoPlayer::Player player) {
    switch (player) {
    case AutoPlayer::Player::Human:
        return "human";
    case AutoPlayer::Player::Cautious:
        return "cautious";
    // Covers Perfect and any value outside the enum, so the result is always a printable string.
    default:
        return "perfect";
    }
}

std::string AutoplayReport::json() const {
    // Created explicitly as an array, because a default json value is null and a run without
    // attempts would then be written as null instead of [].
    nlohmann::json attemptsJson = nlohmann::json::array();
    for (const AutoplayAttempt& a : attempts) {
        nlohmann::json crashes = nlohmann::json::array();
        for (const AutoplayCrash& c : a.crashes) {
            crashes.push_back({{"crossing", crossingJson(c.crossing)},
                               {"kind", c.kind},
                               {"lane", c.lane},
                               {"inSight", c.inSight}});
        }
        // crossingKind is null only when there is neither an index nor a kind. A road's own
        // crossing has no index, yet its kind is still written.
        attemptsJson.push_back(
            {{"level", a.level},
             {"result", a.result},
             {"crossing", crossingJson(a.crossing)},
             {"crossingKind", a.crossing || !a.crossingKind.empty() ? nlohmann::json(a.crossingKind)
                                                                    : nlohmann::json(nullptr)},
             {"secondChance", a.secondChance},
             {"delivered", a.delivered},
             {"passengers", a.passengers},
             {"cash", a.cash},
             {"fares", a.fares},
             {"reward", a.reward},
             {"seconds", a.seconds},
             {"frames", a.frames},
             {"note", a.note},
             {"rssKb", a.rssKb},
             {"crashes", crashes}});
    }
    nlohmann::json out{
        {"seed", seed}, {"player", playerName(player)}, {"completed", completed}, {"attempts", attemptsJson}};
    return out.dump();
}

AutoplayReport playLevels(const AutoplayOptions& options, const GameData& data) {
    // Dereferenced unchecked: the caller must make sure that data.content is set, as runAutoplay
    // does.
    const LevelContent& content = *data.content;
    AutoplayReport report;
    report.seed = options.seed;
    report.player = options.player;
    engine::Screen::setSize(options.width, options.height);
    // Only a screenshot needs a drawing target (offscreen); it outlives the world that draws into it.
    std::unique_ptr<engine::SdlApp> app;
    if (!options.screenshot.empty()) {
        app = engine::SdlApp::open({.width = options.width, .height = options.height, .headless = true});
    }
    // Declared before the world, whose real clock reads it by reference. It moves only after a
    // step, by the same amount as game time, so the speed of the machine does not affect it.
    double clock = 0;
    engine::World world(
        engine::World::Options{.seed = options.seed, .realClock = [&clock] { return clock; }});
    installGameSystems(world, app ? app->renderer() : nullptr, nullptr);
    engine::Renderer* renderer = world.system<engine::Renderer>();
    if (renderer) {
        // Frames are not drawn as they end; the screenshot lambda draws the one that is needed.
        renderer->drawOnFrameEnd = false;
    }
    registerGameScenes(world, data);
    engine::PrefStore& store = engine::prefs();
    // Has to be set before the game scene loads, since the listener below takes the attempt's
    // level from it.
    store.setInt("CurrentLevel", options.firstLevel);

    AutoPlayer bot(world, AutoPlayer::Options{.doubleReward = options.doubleReward,
                                              .player = options.player,
                                              .seed = options.seed});
    AttemptTracker tracker(world, content, bot);
    // Failures in a row at the current level; back to zero after a completed attempt or once the
    // level is given up.
    int failures = 0;
    bool done = false;
    // Any scene load while an attempt runs closes that attempt, and a load of the game scene opens
    // the next one.
    const auto listener = world.addSceneLoadedListener([&](int index) {
        if (tracker.running()) {
            const AutoplayAttempt attempt = tracker.end(false);
            report.attempts.push_back(attempt);
            if (options.announceAttempts) {
                std::printf("curbside: level %d %s\n", attempt.level, attempt.result.c_str());
                std::fflush(stdout);
            }
            if (attempt.result == "completed") {
                failures = 0;
                // Example with levels 1 to 3, maxAttempts 5 and moveOn: the fifth failure in a row
                // at level 2 resets the counter, leaves done false because 2 is below 3, and
                // stores level 3. Without moveOn the same failure ends the run.
                done = attempt.level >= options.lastLevel;
            } else if (++failures >= options.maxAttempts) {
                failures = 0;
                done = !options.moveOn || attempt.level >= options.lastLevel;
                if (!done) {
                    // The level about to be built reads this when the scene starts.
                    store.setInt("CurrentLevel", engine::saturatingAdd(attempt.level, 1));
                }
            }
        }
        // Comes after the block above so that begin() reads a level that was just moved on. Once
        // the run is done no attempt is opened, as it would not be played.
        if (index == kGameScene && !done) {
            tracker.begin(store.getInt("CurrentLevel"), world.time().frameCount);
        }
    });

    bool shot = false;
    auto screenshot = [&] {
        // Set before anything can fail, so the screenshot is tried once and not again on each
        // later frame.
        shot = true;
        if (!renderer) {
            engine::log::error("autoplay: no offscreen renderer for the screenshot");
            report.screenshotFailed = true;
            return;
        }
        renderer->draw();
        if (std::string error; renderer->savePng(options.screenshot, &error)) {
            std::printf("curbside: wrote %s\n", options.screenshot.c_str());
        } else {
            engine::log::error("autoplay: cannot write " + options.screenshot.string() + ": " + error);
            report.screenshotFailed = true;
        }
    };

    // Loaded only after the listener is registered, so that no scene load goes unnoticed.
    world.loadSceneNow(kStartScene);
    while (!done) {
        // The bot acts before the step so that the frame sees its input; sampling follows the step
        // so that it sees the outcome.
        bot.beforeFrame();
        world.step(kFrame);
        clock += kFrame;
        if (tracker.running()) {
            tracker.sample(world.time().frameCount);
            // The default limit of 600 seconds is about 36000 frames. Reaching it ends the whole
            // run, whatever moveOn says.
            if (tracker.current().seconds > options.attemptLimit) {
                report.attempts.push_back(tracker.end(true));
                break;
            }
        }
        if (!shot && options.screenshotAt >= 0 && !options.screenshot.empty() &&
            world.time().time >= options.screenshotAt) {
            screenshot();
        }
    }
    // Reached with a negative screenshotAt, or when the run ended before that time. The bot no
    // longer acts during these extra steps.
    if (!shot && !options.screenshot.empty()) {
        // The run ends as the next level's scene loads: half a second lets it lay its road.
        for (int frame = 0; frame < 30; ++frame) {
            world.step(kFrame);
            clock += kFrame;
        }
        screenshot();
    }
    // The listener refers to locals declared after the world, which are destroyed before it, so it
    // must be gone by then.
    world.removeSceneLoadedListener(listener);
    // Judged by the last attempt alone: with moveOn, failing level 2 and then completing level 3
    // of 3 still counts.
    report.completed = !report.attempts.empty() && report.attempts.back().result == "completed" &&
                       report.attempts.back().level >= options.lastLevel;
    store.flush();
    return report;
}

int runAutoplay(const AutoplayOptions& options) {
    // Holds the store that was replaced, to be put back at the end; stays null when dataDir is
    // empty and the current store is used.
    std::unique_ptr<engine::PrefStore> previousStore;
    if (!options.dataDir.empty()) {
        previousStore = engine::installPrefs(engine::PrefStore::open(options.dataDir));
    }
    auto previousHost = engine::installNativeHost(
        std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Rewarded));
    ContentErrors errors;
    const std::filesystem::path root = options.contentDir.empty() ? engine::dataRoot() : options.contentDir;
    const GameData data = GameData::load(root, errors);
    // Starts as failure, so a load error needs no early return and still passes through the
    // restoring steps at the end.
    int status = 1;
    if (!data.content || !errors.empty()) {
        for (const std::string& message : errors.messages()) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
    } else {
        const AutoplayReport report = playLevels(options, data);
        status = report.completed && !report.screenshotFailed ? 0 : 1;
        // The report is written for an unfinished run too. An empty path skips the write, and a
        // failed write turns even a successful run into status 1.
        if (std::string error; !options.reportPath.empty() &&
                               !engine::writeWholeFile(options.reportPath, report.json() + "\n", error)) {
            std::fprintf(stderr, "curbside: cannot write %s: %s\n", options.reportPath.c_str(),
                         error.c_str());
            status = 1;
        }
        // Counts attempts, not levels: two crashes and then a success print "1 of 3 attempts
        // completed".
        int completed = 0;
        for (const AutoplayAttempt& a : report.attempts) {
            completed += a.result == "completed" ? 1 : 0;
        }
        std::printf("curbside: autoplay levels %d-%d, seed %llu, %s player: %d of %zu attempts completed%s\n",
                    options.firstLevel, options.lastLevel, static_cast<unsigned long long>(options.seed),
                    playerName(options.player), completed, report.attempts.size(),
                    report.completed ? "" : " (run ended before the last level)");
    }
    engine::installNativeHost(std::move(previousHost));
    if (previousStore) {
        engine::installPrefs(std::move(previousStore));
    }
    return status;
}

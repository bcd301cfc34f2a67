#pragma once

#include "engine/core/delayed_calls.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class World;

/// A subsystem driven by the World's loop (physics, rendering, audio). It knows the world it serves.
class System {
public:
    virtual ~System() = default;
    /// After every component's fixedUpdate, once per physics step.
    virtual void fixedStep(float /*dt*/) {}
    /// After every component's lateUpdate, once per frame.
    virtual void frameEnd() {}
    /// An object is about to go away for good (end of frame).
    virtual void objectDestroyed(GameObject& /*object*/) {}
};

/// Everything one running game holds: its objects, clocks, timed mechanisms, random generator,
/// scenes and subsystems. Frame order of `step`: starts, physics steps (fixedUpdate, then systems),
/// updates, routines, delayed calls, tweens, late updates, systems' frame end, destruction, scene load.
class World {
public:
    struct Options {
        std::uint64_t seed = 1;
        float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
        /// Real seconds since some fixed moment; defaults to the steady clock. Headless runs pass
        /// the game clock so that runs replay exactly.
        std::function<double()> realClock;
        /// At most this many physics steps per frame, so a stall does not snowball.
        int maxStepsPerFrame = 5;
    };

    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world most recently created and still alive (the running game), or null.
    static World* current();

    const Time& time() const { return time_; }
    /// Sets how fast game time runs from the next frame on: 0 stands every clock, physics step, routine,
    /// delayed call and tween still while updates still run (with a frame time of 0).
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    /// Real seconds since the world started, read from the real clock now (not at the frame start).
    double realtimeNow() const { return options_.realClock() - realStart_; }
    Random& random() { return random_; }
    Tweens& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    /// A new, active, empty object at the scene root or under `parent` (local placement zero).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    /// A fresh copy of the template under `parent` (null: scene root). With `keepWorld` false its
    /// placement is local to the parent. Its components are awoken after the whole copy is built.
    GameObject& instantiate(const Template& source, Transform* parent = nullptr);
    /// A fresh copy placed at a world position and rotation.
    GameObject& instantiate(const Template& source, Vec3 position, float rotation,
                            Transform* parent = nullptr);

    /// Requests destruction: the object and its children become inactive now and go at the end of
    /// the frame; Refs to them read empty from then on.
    void destroy(GameObject& object);
    /// Destroys the object after `delaySeconds` of game time, if it still exists then.
    void destroy(GameObject& object, float delaySeconds);
    /// Destroys one component at the end of the frame.
    void destroy(Component& component);
    /// Keeps the object's root across scene loads.
    void dontDestroyOnLoad(GameObject& object);

    /// The first active object with this tag or name, in creation order, or null.
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* find(std::string_view name) const;
    /// Every live object in creation order (including inactive ones).
    std::vector<GameObject*> objects() const;

    /// Registers the builder of scene `index` (the build index).
    void registerScene(int index, std::string name, std::function<void(World&)> build);
    /// Loads a scene at the end of the current frame: every object not kept across loads is destroyed,
    /// then the scene's builder runs. Reloading the active scene builds it afresh.
    void loadScene(int index);
    /// Loads a scene immediately (before the first frame, or from outside the frame loop).
    void loadSceneNow(int index);
    int activeScene() const { return activeScene_; }
    /// Calls `listener` with the build index after every scene load. Returns an id for removal.
    std::uint64_t addSceneLoadedListener(std::function<void(int)> listener);
    void removeSceneLoadedListener(std::uint64_t id);

    /// Runs one frame of `frameSeconds` of real time (game time: that times the time scale).
    void step(float frameSeconds);
    /// Wall seconds the last `step` spent in its physics steps (fixedUpdate moments and systems).
    double physicsSeconds() const { return physicsSeconds_; }
    /// Sends the application pause or focus moments to every active component.
    void sendApplicationPause(bool paused);
    void sendApplicationFocus(bool focused);
    /// Asks the front end to end the loop (the back key).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Installs a subsystem; systems are driven in the order they were added.
    template <class T, class... Args> T& addSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systemIndex_[std::type_index(typeid(T))] = &ref;
        systems_.push_back(std::move(system));
        return ref;
    }
    /// The installed subsystem of this type, or null.
    template <class T> T* system() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Lists an enabled component of a kind the world keeps track of (cameras, canvases); `delist`
    /// takes it off again when it is disabled.
    template <class T> void enlist(T& component) {
        enlisted_[std::type_index(typeid(T))].push_back(&component);
    }
    template <class T> void delist(T& component) {
        std::erase(enlisted_[std::type_index(typeid(T))], &component);
    }
    /// The listed components of kind T, in the order they were listed.
    template <class T> std::vector<T*> enlisted() const {
        std::vector<T*> out;
        if (auto it = enlisted_.find(std::type_index(typeid(T))); it != enlisted_.end()) {
            for (Component* component : it->second) {
                out.push_back(static_cast<T*>(component));
            }
        }
        return out;
    }

private:
    friend class GameObject;
    friend class Component;

    void registerComponent(Component& component, std::uint8_t moments);
    /// Queues the component's start for the next frame's starts (it was just enabled, not started).
    void queueStart(Component& component);
    bool building() const { return buildDepth_ > 0; }
    void activateBuilt(GameObject& root);
    void runStarts();
    template <class Fn> void forEachRunning(const std::vector<Component*>& list, Fn fn);
    void flushDestroyed();
    void destroyNow(GameObject& object);
    void performSceneLoad(int index);
    void markDestroyed(GameObject& object);

    Options options_;
    Time time_;
    Random random_;
    Tweens tweens_;
    RoutineScheduler routines_{time_};
    DelayedCalls delayedCalls_;
    double accumulator_ = 0;
    double physicsSeconds_ = 0;
    double realStart_ = 0;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<Component*> components_; // creation order
    // The components overriding each per-step moment, in creation order.
    std::vector<Component*> fixedUpdaters_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    // Enabled and not yet started, by creation order (a superset: checked when starts run).
    std::vector<Component*> unstarted_;
    std::uint64_t nextSerial_ = 1;
    std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
    std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
    struct TimedDestroy {
        std::weak_ptr<GameObject> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroy_;
    int buildDepth_ = 0;

    struct SceneEntry {
        std::string name;
        std::function<void(World&)> build;
    };
    std::map<int, SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::map<std::uint64_t, std::function<void(int)>> sceneLoadedListeners_;
    std::uint64_t nextListenerId_ = 1;
    bool quitRequested_ = false;

    std::vector<std::unique_ptr<System>> systems_;
    std::map<std::type_index, System*> systemIndex_;
    std::map<std::type_index, std::vector<Component*>> enlisted_;
};

} // namespace engine

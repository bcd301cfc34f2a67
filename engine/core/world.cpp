/*
 * Owns the game objects of one world, runs their components frame by frame and loads scenes. New
 * objects are built while a depth counter holds activation back, then the finished tree is
 * activated from its root. Destruction has two phases: destroy() marks and deactivates at once and
 * queues the object, and flushDestroyed() later runs onDestroy and releases memory. step() relies
 * on that split, so the component lists keep valid pointers while callbacks run; it flushes near
 * its end, then performs a requested scene load.
 */
#include "engine/core/world.h"

#include "engine/core/log.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

// Live worlds in creation order; the last is the current one.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}

double steadySeconds() {
    using namespace std::chrono;
    // A steady clock never runs backwards when the system time is changed, so differences are
    // usable as durations.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Lists a parent before its children; destroyNow() tears down in that order.
void collectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children()) {
        collectSubtree(child->gameObject(), out);
    }
}

} // namespace

World::World() : World(Options{}) {}

World::World(Options options) : options_(std::move(options)), random_(options_.seed) {
    // The clock must be in place before realStart_ is read from it below.
    if (!options_.realClock) {
        options_.realClock = steadySeconds;
    }
    time_.fixedDeltaTime = options_.fixedDeltaTime;
    realStart_ = options_.realClock();
    liveWorlds().push_back(this);
}

World::~World() {
    // Works on a copy because callbacks may change objects_. Only roots are destroyed here, as
    // each takes its subtree along.
    const auto everything = objects_;
    for (const auto& object : everything) {
        if (!object->transform().parent() && !object->destroyed()) {
            destroy(*object);
        }
    }
    flushDestroyed();
    objects_.clear();
    // Unlisted last, so the world is still registered while its objects' onDestroy runs.
    std::erase(liveWorlds(), this);
}

World* World::current() {
    const auto& worlds = liveWorlds();
    return worlds.empty() ? nullptr : worlds.back();
}

// The world holds the object; the returned reference must not be used after a flush has released
// it. Nothing is activated here.
GameObject& World::createObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    objects_.push_back(object);
    if (parent) {
        object->transform().setParent(parent, false);
    }
    return *object;
}

// Nested calls from a build function only add to the tree. The outermost call activates it, so
// components become active once the whole hierarchy exists.
GameObject& World::instantiate(const Template& source, Transform* parent) {
    ++buildDepth_;
    GameObject& root = createObject(source.name, parent);
    if (source.build) {
        source.build(root);
    }
    --buildDepth_;
    if (!building()) {
        activateBuilt(root);
    }
    return root;
}

GameObject& World::instantiate(const Template& source, Vec3 position, float rotation, Transform* parent) {
    ++buildDepth_;
    GameObject& root = createObject(source.name, parent);
    // Placed after parenting and before the build, so the build function and activation both see
    // the final position and rotation.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    if (source.build) {
        source.build(root);
    }
    --buildDepth_;
    if (!building()) {
        activateBuilt(root);
    }
    return root;
}

void World::activateBuilt(GameObject& root) {
    if (root.activeInHierarchy()) {
        root.propagateActivation(true);
    }
}

// Serials grow in registration order, and runStarts() uses them as its order. The moment bits pick
// the update lists, so a component is not visited for moments it lacks.
void World::registerComponent(Component& component, std::uint8_t moments) {
    component.serial_ = nextSerial_++;
    components_.push_back(&component);
    if (moments & kFixedUpdateMoment) {
        fixedUpdaters_.push_back(&component);
    }
    if (moments & kUpdateMoment) {
        updaters_.push_back(&component);
    }
    if (moments & kLateUpdateMoment) {
        lateUpdaters_.push_back(&component);
    }
}

// Keeps unstarted_ sorted by serial and free of duplicates. With 3 and 7 queued, 5 goes between
// them.
void World::queueStart(Component& component) {
    if (unstarted_.empty() || unstarted_.back()->serial_ < component.serial_) {
        unstarted_.push_back(&component); // the usual case: enabled in creation order
        return;
    }
    auto at = std::lower_bound(unstarted_.begin(), unstarted_.end(), component.serial_,
                               [](const Component* c, std::uint64_t serial) { return c->serial_ < serial; });
    // The search cannot reach the end: the early return has ruled out a last serial below this
    // one.
    if (*at != &component) {
        unstarted_.insert(at, &component);
    }
}

// Flags the subtree and cancels its pending calls and routines. Components keep their own flag
// unset, because destroyNow() reads it to decide whether onDestroy is due.
void World::markDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (const auto& c : object.components_) {
        delayedCalls_.cancel(*c);
        routines_.stopAll(*c);
    }
    for (Transform* child : object.transform().children()) {
        markDestroyed(child->gameObject());
    }
}

void World::destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    // Must be read before the flag is set, since a destroyed object reads inactive.
    const bool wasActive = object.activeInHierarchy();
    object.destroyed_ = true; // the whole subtree reads inactive from here
    if (wasActive) {
        object.propagateActivation(false);
    }
    // Comes after deactivation, so calls or routines scheduled by it are cancelled as well.
    markDestroyed(object);
    pendingDestroy_.push_back(object.weak_from_this());
}

void World::destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) {
        destroy(object);
        return;
    }
    // Due in game time, so a time scale of 0 holds it off. The weak reference lets the object be
    // destroyed earlier by other means.
    timedDestroy_.push_back({object.weak_from_this(), time_.time + delaySeconds});
}

void World::destroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    component.destroyed_ = true;
    delayedCalls_.cancel(component);
    routines_.stopAll(component);
    if (component.enabledCalled_) {
        // Cleared before the callback, so the component already counts as disabled while onDisable
        // runs.
        component.enabledCalled_ = false;
        component.onDisable();
    }
    pendingComponentDestroy_.push_back(component.weak_from_this());
}

// Marks the root because performSceneLoad() tests persistence on roots only; the whole hierarchy
// survives with it.
void World::dontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().persistent_ = true;
}

// Returns the earliest match in list order and skips inactive objects, or null if there is none.
GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->compareTag(tag) && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o->compareTag(tag) && o->activeInHierarchy()) {
            out.push_back(o.get());
        }
    }
    return out;
}

GameObject* World::find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->name() == name && o->activeInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

// Unlike the searches above, includes inactive objects.
std::vector<GameObject*> World::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) {
        if (!o->destroyed()) {
            out.push_back(o.get());
        }
    }
    return out;
}

// Registering an index again replaces its scene.
void World::registerScene(int index, std::string name, std::function<void(World&)> build) {
    scenes_[index] = SceneEntry{std::move(name), std::move(build)};
}

void World::loadScene(int index) {
    if (!scenes_.contains(index)) {
        log::error("no scene with build index " + std::to_string(index));
        return;
    }
    // Takes effect at the end of step(), and a later request in the same frame replaces this one.
    // A negative value means none is pending.
    pendingScene_ = index;
}

// Loads before returning, so references into the old scene must not be used afterwards.
void World::loadSceneNow(int index) {
    if (!scenes_.contains(index)) {
        log::error("no scene with build index " + std::to_string(index));
        return;
    }
    performSceneLoad(index);
}

void World::performSceneLoad(int index) {
    // Cleared first, so a load requested by the build function or a listener is kept for a later
    // step.
    pendingScene_ = -1;
    std::vector<std::shared_ptr<GameObject>> roots;
    for (const auto& o : objects_) {
        if (!o->transform().parent() && !o->persistent_ && !o->destroyed_) {
            roots.push_back(o);
        }
    }
    for (const auto& o : roots) {
        destroy(*o);
    }
    // The old scene is gone from objects_ before the size is taken; what the build adds is then
    // exactly the tail after firstNew.
    flushDestroyed();
    activeScene_ = index;
    const std::size_t firstNew = objects_.size();
    ++buildDepth_;
    scenes_.at(index).build(*this);
    --buildDepth_;
    // A copy, because activation may create further objects and grow objects_. Roots are activated
    // only now, when the whole scene has been built.
    std::vector<std::shared_ptr<GameObject>> created(objects_.begin() + static_cast<std::ptrdiff_t>(firstNew),
                                                     objects_.end());
    for (const auto& o : created) {
        if (!o->transform().parent() && !o->destroyed_) {
            activateBuilt(*o);
        }
    }
    const auto listeners = sceneLoadedListeners_; // a listener may remove itself
    for (const auto& [id, listener] : listeners) {
        // Skips a listener that an earlier one removed; those added during the loop wait for the
        // next load.
        if (sceneLoadedListeners_.contains(id)) {
            listener(index);
        }
    }
}

std::uint64_t World::addSceneLoadedListener(std::function<void(int)> listener) {
    const std::uint64_t id = nextListenerId_++;
    sceneLoadedListeners_.emplace(id, std::move(listener));
    return id;
}

void World::removeSceneLoadedListener(std::uint64_t id) {
    sceneLoadedListeners_.erase(id);
}

void World::runStarts() {
    // In creation order, as far as the components that existed when the starts began; one enabled by
    // a start meanwhile is started too when it comes later in that order.
    const auto waiting = [](const Component* c) {
        return !c->started_ && c->enabledCalled_ && !c->destroyed_;
    };
    const std::uint64_t end = nextSerial_;
    // Relies on serials above 0, as the search looks for the first one greater than done.
    std::uint64_t done = 0;
    for (;;) {
        // Searched anew each time because start() may insert into the list and invalidate
        // iterators. After serial 4 has run, a newly queued 5 runs in this pass, while a 3 stays
        // queued for the next.
        auto next =
            std::upper_bound(unstarted_.begin(), unstarted_.end(), done,
                             [](std::uint64_t serial, const Component* c) { return serial < c->serial_; });
        if (next == unstarted_.end() || (*next)->serial_ >= end) {
            break;
        }
        Component* c = *next;
        done = c->serial_;
        if (waiting(c)) {
            c->started_ = true;
            c->start();
        }
    }
    // Drops started, disabled and destroyed entries; a disabled one needs queueStart() again.
    std::erase_if(unstarted_, [&](const Component* c) { return !waiting(c); });
}

template <class Fn> void World::forEachRunning(const std::vector<Component*>& list, Fn fn) {
    // Index loop: components added meanwhile append to the list and wait for their start.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->started_ && c->enabledCalled_ && !c->destroyed_) {
            fn(*c);
        }
    }
}

// Runs starts, fixed steps, updates, routines, delayed calls, tweens and late updates, in that
// order, so lateUpdate() sees what all the others moved. With a time scale of 0, updates still
// run, with a delta of 0.
void World::step(float frameSeconds) {
    ++time_.frameCount;
    const float gameSeconds = frameSeconds * time_.timeScale;
    time_.unscaledDeltaTime = frameSeconds;
    time_.deltaTime = gameSeconds;
    time_.time += gameSeconds;
    time_.realtimeSinceStartup = options_.realClock() - realStart_;

    runStarts();

    accumulator_ += gameSeconds;
    const double fixed = time_.fixedDeltaTime;
    int steps = 0;
    const double physicsStart = steadySeconds();
    // Game time is spent in fixed slices: at 0.02 per step a 0.05 frame runs two and carries 0.01
    // over. The small tolerance keeps rounding from delaying a step that is due.
    while (accumulator_ + 1e-7 >= fixed && steps < options_.maxStepsPerFrame) {
        time_.inFixedStep = true;
        // Fixed updates read the fixed step as their delta; the frame's value is restored after
        // the loop.
        time_.deltaTime = time_.fixedDeltaTime;
        forEachRunning(fixedUpdaters_, [](Component& c) { c.fixedUpdate(); });
        for (const auto& s : systems_) {
            s->fixedStep(time_.fixedDeltaTime);
        }
        accumulator_ -= fixed;
        ++steps;
    }
    physicsSeconds_ = steadySeconds() - physicsStart;
    // At the cap, backlog beyond one step is discarded, so a slow frame does not burden the
    // following ones with ever more steps.
    if (steps == options_.maxStepsPerFrame) {
        accumulator_ = std::min(accumulator_, fixed);
    }
    time_.inFixedStep = false;
    time_.deltaTime = gameSeconds;

    forEachRunning(updaters_, [](Component& c) { c.update(); });
    routines_.run();
    delayedCalls_.run(time_.time);
    tweens_.update(gameSeconds);
    forEachRunning(lateUpdaters_, [](Component& c) { c.lateUpdate(); });
    for (const auto& s : systems_) {
        s->frameEnd();
    }

    for (auto& d : timedDestroy_) {
        if (d.due <= time_.time + 1e-9) {
            if (auto o = d.object.lock()) {
                destroy(*o);
            }
            // Resetting makes the entry read as expired, so the erase below removes both handled
            // entries and those whose object was already released.
            d.object.reset();
        }
    }
    std::erase_if(timedDestroy_, [](const TimedDestroy& d) { return d.object.expired(); });

    // Flushing and loading come last, when none of this step's update loops is still walking the
    // lists.
    flushDestroyed();
    if (pendingScene_ >= 0) {
        performSceneLoad(pendingScene_);
    }
}

void World::sendApplicationPause(bool paused) {
    // Indexed because a callback may add components and reallocate the vector. Components that
    // have not started yet are told too.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->enabledCalled_ && !c->destroyed_) {
            c->onApplicationPause(paused);
        }
    }
}

void World::sendApplicationFocus(bool focused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->enabledCalled_ && !c->destroyed_) {
            c->onApplicationFocus(focused);
        }
    }
}

// Calls onDestroy on awake components, tells the systems about each object, then detaches the root
// so its parent no longer lists it. Memory is left to the caller.
void World::destroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    collectSubtree(root, subtree);
    for (GameObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // Holds the component through its own onDestroy, even if the object's list changes
            // meanwhile.
            std::shared_ptr<Component> c = o->components_[i];
            // Repeated after destroy(), since more may have been scheduled before the flush.
            routines_.stopAll(*c);
            delayedCalls_.cancel(*c);
            const bool wasAwake = c->awoken_ && !c->destroyed_;
            c->destroyed_ = true;
            if (wasAwake) {
                c->onDestroy();
            }
        }
        for (const auto& s : systems_) {
            s->objectDestroyed(*o);
        }
    }
    root.transform().detachFromParent();
}

void World::flushDestroyed() {
    // Memory is released only after the component list has dropped every pointer into it.
    std::vector<std::shared_ptr<GameObject>> graveyard;
    std::vector<std::shared_ptr<Component>> componentGraveyard;
    // Loops until both queues stay empty, because onDestroy may destroy further objects or
    // components.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        auto objects = std::move(pendingDestroy_);
        // A moved-from vector has unspecified contents, so it is cleared before callbacks queue
        // more.
        pendingDestroy_.clear();
        for (const auto& weak : objects) {
            auto o = weak.lock();
            // Handles a child queued along with its parent: the parent's pass has already marked
            // it gone.
            if (!o || o->gone_) {
                continue;
            }
            destroyNow(*o);
            std::vector<GameObject*> subtree;
            collectSubtree(*o, subtree);
            for (GameObject* g : subtree) {
                g->gone_ = true;
                graveyard.push_back(g->shared_from_this());
            }
        }
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (const auto& weak : components) {
            auto c = weak.lock();
            if (!c || !c->owner_ || c->owner_->gone_) {
                continue;
            }
            if (c->awoken_) {
                c->onDestroy();
            }
            auto& list = c->owner_->components_;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            componentGraveyard.push_back(c);
        }
    }
    if (graveyard.empty() && componentGraveyard.empty()) {
        return;
    }
    const auto gone = [](const Component* c) { return c->destroyed_; };
    // Reads the flag through raw pointers, which is valid only because both graveyards still hold
    // the memory until this method returns.
    for (auto* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_, &unstarted_}) {
        std::erase_if(*list, gone);
    }
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->gone_; });
}

} // namespace engine

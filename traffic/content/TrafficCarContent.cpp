/*
 * Turns `traffic_cars.json` into the templates that build cars, trucks and the train. `load` reads
 * the file through the field tables into plain structs, resolves art and colours once, and packs
 * the results into closures that build an object when a template is run. Models come first,
 * because the pools are lists of pointers to model templates found by name. Content faults are
 * collected in `errors` while loading carries on, so a returned content may be incomplete. The
 * schema is drawn from the same tables that do the reading.
 */
#include "traffic/content/TrafficCarContent.h"

#include "audio/SoundLibrary.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_renderer.h"
#include "traffic/EnemyCarControl.h"
#include "traffic/EnemyCarFollowScript.h"

#include <algorithm>
#include <map>

using engine::Vec3;
using nlohmann::json;

namespace {

/// Space left between a vehicle's drawing and its collider on every side.
constexpr float kColliderInset = 0.05f;

// A model's art and colour after lookup. The model's closure keeps its own copy, so building a car
// needs neither the sprite library nor the parsed file.
struct Look {
    engine::Sprite body;
    engine::Color color;
};

// The shadow after its art is looked up; `load` makes one and copies it into each model's closure.
struct ShadowArt {
    engine::Sprite sprite;
    Vec3 offset;
    int order = 4;
};

using Fields = TrafficCarContent;

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The other field tables work the same way.
const FieldTable<Fields::Shadow>& shadowFields() {
    static const auto table = FieldTable<Fields::Shadow>("traffic_cars.json shadow")
                                  .text("sprite", &Fields::Shadow::sprite, "art under `assets/art/`")
                                  .position("offset", &Fields::Shadow::offset, "from the vehicle's centre")
                                  .integer("sortingOrder", &Fields::Shadow::sortingOrder, "drawing order");
    return table;
}

// The colour is read as written and turned into an `engine::Color` in `load`. That names are
// unique is checked there too, since a table sees one model at a time.
const FieldTable<Fields::Model>& modelFields() {
    static const auto table = FieldTable<Fields::Model>("traffic_cars.json model")
                                  .text("name", &Fields::Model::name,
                                        "the model's name, used once; the pools name their models by it")
                                  .text("sprite", &Fields::Model::sprite, "the body's art, drawn in `color`")
                                  .colour("color", &Fields::Model::color, "the body's colour");
    return table;
}

// The minimum of ten models and the lookup of the names are left to `load`, which knows the
// models.
const FieldTable<Fields::Pool>& poolFields() {
    static const auto table =
        FieldTable<Fields::Pool>("traffic_cars.json pool")
            .text("name", &Fields::Pool::name, "the pool's name, as a crossing lane's `pool` names it")
            .texts("models", &Fields::Pool::models, "at least ten model names, spawned in turn")
            .text("truck", &Fields::Pool::truck, "the model a lane with `truck` sends, last in the pool");
    return table;
}

// The lower bound keeps the mass above zero. The number of looks and the two sound names are
// checked in `load`.
const FieldTable<Fields::Train>& trainFields() {
    static const auto table = FieldTable<Fields::Train>("traffic_cars.json train")
                                  .text("name", &Fields::Train::name, "the train's template name")
                                  .texts("looks", &Fields::Train::looks,
                                         "exactly two art names (`TrainSprite`), one drawn at random")
                                  .integer("sortingOrder", &Fields::Train::sortingOrder, "drawing order")
                                  .number("mass", &Fields::Train::mass, 0.01f, 10000, "physics mass")
                                  .text("running", &Fields::Train::running,
                                        "the looping sound while it runs (a sound library name)")
                                  .text("horn", &Fields::Train::horn, "the horn sound (`TrainHorn`)");
    return table;
}

// Calling the nested tables' functions here builds them first, whatever order the tables are asked
// for in.
const FieldTable<Fields::File>& fileFields() {
    static const auto table =
        FieldTable<Fields::File>("traffic_cars.json")
            .unread("version", "integer", "format version, 1")
            .integer("sortingOrder", &Fields::File::sortingOrder, "drawing order of the car bodies")
            .number("carMass", &Fields::File::carMass, 0.01f, 1000, "physics mass of a car")
            .number("carDamping", &Fields::File::carDamping, 0, 100,
                    "linear and angular damping of every vehicle, the train's too")
            .object("shadow", &Fields::File::shadow, shadowFields(), "the shadow under every car")
            .list("models", &Fields::File::models, modelFields(), "model", "the car models and trucks")
            .list("pools", &Fields::File::pools, poolFields(), "pool", "the lane pools")
            .object("train", &Fields::File::train, trainFields(), "the train of every railway crossing");
    return table;
}

/// The body, shadow, physics and controls that every traffic vehicle shares.
void buildVehicle(engine::GameObject& root, const engine::Sprite& body, engine::Color color, int order,
                  float mass, float damping) {
    root.setTag("EnemyCar");
    root.setLayer(TrafficCarContent::enemyCarLayer(root));
    auto& sprite = root.addComponent<engine::SpriteRenderer>(body, order);
    sprite.color = color;
    auto& rigidbody = root.addComponent<engine::Rigidbody>(engine::RigidbodyType::Dynamic);
    rigidbody.setMass(mass);
    rigidbody.setLinearDamping(damping);
    rigidbody.setAngularDamping(damping);
    // The inset comes off both sides of each axis: a 1.1 x 2.2 body gets a 1.0 x 2.1 box. The art
    // must be larger than 0.1 on both axes for the box to keep a positive size.
    const engine::Vec2 size = body.size();
    auto& box = root.addComponent<engine::BoxCollider>(
        Vec3{size.x - 2 * kColliderInset, size.y - 2 * kColliderInset, 0});
    box.setTrigger(true); // solid only between its lane's enabler and disabler areas
}

// The shadow is a child of the vehicle, so it follows its movement and rotation. The train's
// template does not call this.
void addShadow(engine::GameObject& root, const ShadowArt& shadow, const engine::Sprite& body) {
    engine::GameObject& object = root.world().createObject("Shadow", &root.transform());
    object.transform().setLocalPosition(shadow.offset);
    const engine::Vec2 art = shadow.sprite.size();
    const engine::Vec2 size = body.size();
    // The art's own size only decides whether to scale at all; the factors come from the body. A
    // 1.32 x 3.3 body gives a scale of 1.2 x 1.5.
    if (art.x > 0 && art.y > 0) {
        // The shadow art fits a 1.1 x 2.2 car; stretch it to this body.
        object.transform().setLocalScale({size.x / 1.1f, size.y / 2.2f, 1});
    }
    object.addComponent<engine::SpriteRenderer>(shadow.sprite, shadow.order);
}

} // namespace

// Looks the layer up by name in the object's own world; a world without a physics system gives
// layer 0.
int TrafficCarContent::enemyCarLayer(engine::GameObject& object) {
    auto* physics = object.world().system<engine::PhysicsWorld>();
    return physics ? physics->layers().layer("EnemyCar") : 0;
}

// Returns null for an unknown name, and the first match if two pools share one. The pointer leads
// into this content's data and must not be used after that data is gone.
const std::vector<const engine::Template*>* TrafficCarContent::pool(const std::string& name) const {
    for (const auto& [poolName, list] : data_->pools) {
        if (poolName == name) {
            return &list;
        }
    }
    return nullptr;
}

std::vector<SchemaSection> TrafficCarContent::schema() {
    return {fileFields().section(), shadowFields().section(), modelFields().section(), poolFields().section(),
            trainFields().section()};
}

TrafficCarContent TrafficCarContent::load(const std::filesystem::path& file, SpriteLibrary& sprites,
                                          ContentErrors& errors) {
    TrafficCarContent content;
    Data& data = *content.data_;
    const std::string name = contentFileName(file);
    const json root = readContentFile(file, errors);
    // Without a readable root the content goes back with no models or pools, so `pool` answers
    // null for any name.
    if (root.is_null()) {
        return content;
    }
    EntryReader top(root, name, "file", errors);
    const File written = fileFields().read(top);
    const int order = written.sortingOrder;
    const float mass = written.carMass;
    const float damping = written.carDamping;
    const ShadowArt shadow{sprites.get(written.shadow.sprite), written.shadow.offset,
                           written.shadow.sortingOrder};
    std::map<std::string, std::size_t> byName;
    data.models.reserve(written.models.size());
    for (std::size_t i = 0; i < written.models.size(); ++i) {
        const Model& model = written.models[i];
        const Look look{sprites.get(model.sprite), engine::Color::hex(model.color)};
        // A repeated name is reported but its template is still added, and the later index
        // replaces the earlier: with names A, B, A, pools that name A get model 2.
        if (byName.count(model.name) != 0) {
            errors.add(name, "model " + std::to_string(i), "model name \"" + model.name + "\" is used twice");
        }
        byName[model.name] = i;
        // Everything is captured by value, because the template runs long after `load` and its
        // locals are gone.
        data.models.push_back({model.name, [look, shadow, order, mass, damping](engine::GameObject& car) {
                                   buildVehicle(car, look.body, look.color, order, mass, damping);
                                   addShadow(car, shadow, look.body);
                                   car.addComponent<EnemyCarControl>();
                                   // The follow script is attached but switched off, so a new car
                                   // does not start out following.
                                   car.addComponent<EnemyCarFollowScript>().setEnabled(false);
                               }});
    }
    for (std::size_t i = 0; i < written.pools.size(); ++i) {
        const Pool& pool = written.pools[i];
        const std::string entry = "pool " + std::to_string(i);
        std::vector<const engine::Template*> members;
        std::vector<std::string> names = pool.models;
        // Counted before the truck is appended, so nine models and a truck are still too few.
        // Unknown names count here, though they are dropped below.
        if (names.size() < 10) {
            errors.add(name, entry,
                       "\"models\": a lane pool needs at least ten models, it has " +
                           std::to_string(names.size()));
        }
        // The truck has to go in last, as that position is what marks it in the finished list.
        names.push_back(pool.truck);
        for (const std::string& member : names) {
            auto it = byName.find(member);
            if (it == byName.end()) {
                errors.add(name, entry, "names the unknown model \"" + member + "\"");
                // Skipping keeps null pointers out of the list, at the price of moving later
                // members forward.
                continue;
            }
            // The address points into `data.models`, which is complete by now. Adding a model
            // after this could move the elements and leave the pools with dangling pointers.
            members.push_back(&data.models[it->second]);
        }
        data.pools.emplace_back(pool.name, std::move(members));
    }
    const Train& trainData = written.train;
    std::array<engine::Sprite, 2> trainLooks;
    if (trainData.looks.size() != 2) {
        errors.add(name, "train", "\"looks\": a train needs exactly two looks");
    }
    // Stops at the shorter of the list and the array: a third look is ignored, and a missing one
    // leaves a default sprite.
    for (std::size_t k = 0; k < trainData.looks.size() && k < 2; ++k) {
        trainLooks[k] = sprites.get(trainData.looks[k]);
    }
    const int trainOrder = trainData.sortingOrder;
    const float trainMass = trainData.mass;
    const std::string running = trainData.running, horn = trainData.horn;
    const std::vector<std::string> clips = SoundLibrary::clipNames();
    // Only the names are compared, so this works before any sound is built. One message covers
    // both sounds.
    if (std::find(clips.begin(), clips.end(), running) == clips.end() ||
        std::find(clips.begin(), clips.end(), horn) == clips.end()) {
        errors.add(name, "train",
                   "\"running\" or \"horn\" names a sound that the sound library does not have");
    }
    data.train = {trainData.name,
                  [trainLooks, trainOrder, trainMass, damping, running, horn](engine::GameObject& train) {
                      // Starts with the first look and the default colour; both looks are handed
                      // to the control below. The damping is the cars' own value.
                      buildVehicle(train, trainLooks[0], {}, trainOrder, trainMass, damping);
                      auto& source = train.addComponent<engine::AudioSource>();
                      source.loop = true;
                      source.playOnAwake = true;
                      // Playing the loop does not make it audible; that takes a later rise in
                      // volume.
                      source.setVolume(0);
                      auto& control = train.addComponent<EnemyCarControl>();
                      control.isTrain = true;
                      control.TrainSprite = trainLooks;
                      control.ASTrain = source;
                      // Silent until the sounds are built.
                      SoundLibrary::whenBuilt([to = engine::Ref<EnemyCarControl>(control), running,
                                               horn](const SoundLibrary& sounds) {
                          // The callback can run after the train has been destroyed, so it holds a
                          // `Ref` and checks both the control and its source before touching them.
                          // The clip is set before `play`, since the source had none when it was
                          // created.
                          EnemyCarControl* c = to.get();
                          engine::AudioSource* loop = c ? c->ASTrain.get() : nullptr;
                          if (loop) {
                              c->TrainHorn = sounds.clip(horn);
                              loop->clip = sounds.clip(running);
                              loop->play();
                          }
                      });
                  }};
    return content;
}

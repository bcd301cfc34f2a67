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

struct Look {
    engine::Sprite body;
    engine::Color color;
};

struct Shadow {
    engine::Sprite sprite;
    Vec3 offset;
    int order = 4;
};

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
    const engine::Vec2 size = body.size();
    auto& box = root.addComponent<engine::BoxCollider>(
        Vec3{size.x - 2 * kColliderInset, size.y - 2 * kColliderInset, 0});
    box.setTrigger(true); // solid only between its lane's enabler and disabler areas
}

void addShadow(engine::GameObject& root, const Shadow& shadow, const engine::Sprite& body) {
    engine::GameObject& object = root.world().createObject("Shadow", &root.transform());
    object.transform().setLocalPosition(shadow.offset);
    const engine::Vec2 art = shadow.sprite.size();
    const engine::Vec2 size = body.size();
    if (art.x > 0 && art.y > 0) {
        // The shadow art fits a 1.1 x 2.2 car; stretch it to this body.
        object.transform().setLocalScale({size.x / 1.1f, size.y / 2.2f, 1});
    }
    object.addComponent<engine::SpriteRenderer>(shadow.sprite, shadow.order);
}

} // namespace

int TrafficCarContent::enemyCarLayer(engine::GameObject& object) {
    auto* physics = object.world().system<engine::PhysicsWorld>();
    return physics ? physics->layers().layer("EnemyCar") : 0;
}

const std::vector<const engine::Template*>* TrafficCarContent::pool(const std::string& name) const {
    for (const auto& [poolName, list] : data_->pools) {
        if (poolName == name) {
            return &list;
        }
    }
    return nullptr;
}

TrafficCarContent TrafficCarContent::load(const std::filesystem::path& file, SpriteLibrary& sprites,
                                          ContentErrors& errors) {
    TrafficCarContent content;
    Data& data = *content.data_;
    const std::string name = contentFileName(file);
    const json root = readContentFile(file, errors);
    if (root.is_null()) {
        return content;
    }
    EntryReader top(root, name, "file", errors);
    const int order = top.integer("sortingOrder", 5);
    const float mass = top.number("carMass", 1, 0.01f, 1000);
    const float damping = top.number("carDamping", 1, 0, 100);
    Shadow shadow;
    {
        EntryReader s(top.child("shadow"), name, "shadow", errors);
        shadow.sprite = sprites.get(s.text("sprite"));
        shadow.offset = s.vec3("offset");
        shadow.order = s.integer("sortingOrder", 4);
    }
    std::map<std::string, std::size_t> byName;
    std::vector<Look> looks;
    if (const json& list = top.child("models"); list.is_array()) {
        data.models.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EntryReader m(list[i], name, "model " + std::to_string(i), errors);
            const std::string modelName = m.text("name");
            Look look{sprites.get(m.text("sprite")), engine::Color::hex(m.rgb("color"))};
            if (byName.count(modelName) != 0) {
                m.fault("model name \"" + modelName + "\" is used twice");
            }
            byName[modelName] = i;
            data.models.push_back({modelName, [look, shadow, order, mass, damping](engine::GameObject& car) {
                                       buildVehicle(car, look.body, look.color, order, mass, damping);
                                       addShadow(car, shadow, look.body);
                                       car.addComponent<EnemyCarControl>();
                                       car.addComponent<EnemyCarFollowScript>().setEnabled(false);
                                   }});
        }
    }
    if (const json& list = top.child("pools"); list.is_array()) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            EntryReader p(list[i], name, "pool " + std::to_string(i), errors);
            std::vector<const engine::Template*> members;
            std::vector<std::string> names = p.textList("models");
            if (names.size() < 10) {
                p.fault("a lane pool needs at least ten models, it has " + std::to_string(names.size()));
            }
            names.push_back(p.text("truck"));
            for (const std::string& member : names) {
                auto it = byName.find(member);
                if (it == byName.end()) {
                    p.fault("names the unknown model \"" + member + "\"");
                    continue;
                }
                members.push_back(&data.models[it->second]);
            }
            data.pools.emplace_back(p.text("name"), std::move(members));
        }
    }
    EntryReader t(top.child("train"), name, "train", errors);
    std::array<engine::Sprite, 2> trainLooks;
    const std::vector<std::string> lookNames = t.textList("looks");
    if (lookNames.size() != 2) {
        t.fault("a train needs exactly two looks");
    }
    for (std::size_t k = 0; k < lookNames.size() && k < 2; ++k) {
        trainLooks[k] = sprites.get(lookNames[k]);
    }
    const int trainOrder = t.integer("sortingOrder", 6);
    const float trainMass = t.number("mass", 40, 0.01f, 10000);
    const std::string running = t.text("running"), horn = t.text("horn");
    const std::vector<std::string> clips = SoundLibrary::clipNames();
    if (std::find(clips.begin(), clips.end(), running) == clips.end() ||
        std::find(clips.begin(), clips.end(), horn) == clips.end()) {
        t.fault("names a sound that the sound library does not have");
    }
    data.train = {t.text("name"),
                  [trainLooks, trainOrder, trainMass, damping, running, horn](engine::GameObject& train) {
                      buildVehicle(train, trainLooks[0], {}, trainOrder, trainMass, damping);
                      auto& source = train.addComponent<engine::AudioSource>();
                      source.loop = true;
                      source.playOnAwake = true;
                      source.setVolume(0);
                      auto& control = train.addComponent<EnemyCarControl>();
                      control.isTrain = true;
                      control.TrainSprite = trainLooks;
                      control.ASTrain = source;
                      // Silent until the sounds are built.
                      SoundLibrary::whenBuilt([to = engine::Ref<EnemyCarControl>(control), running,
                                               horn](const SoundLibrary& sounds) {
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

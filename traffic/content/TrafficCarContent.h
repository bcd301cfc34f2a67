#pragma once

#include "engine/core/math.h"
#include "engine/core/template.h"
#include "shared/ContentErrors.h"
#include "shared/ContentFields.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The traffic vehicles read from content/traffic_cars.json: the car models, the lane pools (models
/// in order, then the pool's truck) and the train.
class TrafficCarContent {
public:
    struct Shadow {
        std::string sprite;
        engine::Vec3 offset;
        int sortingOrder = 4;
    };
    struct Model {
        std::string name, sprite;
        unsigned color = 0;
    };
    struct Pool {
        std::string name;
        std::vector<std::string> models;
        std::string truck;
    };
    struct Train {
        std::string name;
        std::vector<std::string> looks;
        int sortingOrder = 6;
        float mass = 40;
        std::string running, horn;
    };
    /// The file as written.
    struct File {
        int sortingOrder = 5;
        float carMass = 1, carDamping = 1;
        Shadow shadow;
        std::vector<Model> models;
        std::vector<Pool> pools;
        Train train;
    };

    /// The file's field tables, for the schema document.
    static std::vector<SchemaSection> schema();
    /// Reads the file; faults go to `errors`.
    static TrafficCarContent load(const std::filesystem::path& file, SpriteLibrary& sprites,
                                  ContentErrors& errors);

    /// Every car model and truck, in file order.
    const std::vector<engine::Template>& models() const { return data_->models; }
    /// The lane pool of that name (its truck last), or null.
    const std::vector<const engine::Template*>* pool(const std::string& name) const;
    /// The train template.
    const engine::Template& train() const { return data_->train; }

    /// The physics layer of traffic vehicles in the world that builds them.
    static int enemyCarLayer(engine::GameObject& object);

private:
    struct Data {
        std::vector<engine::Template> models;
        std::vector<std::pair<std::string, std::vector<const engine::Template*>>> pools;
        engine::Template train;
    };
    std::shared_ptr<Data> data_ = std::make_shared<Data>();
};

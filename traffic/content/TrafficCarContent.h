#pragma once

#include "engine/core/template.h"
#include "shared/ContentErrors.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The traffic vehicles read from content/traffic_cars.json: the car models, the lane pools (models
/// in order, then the pool's truck) and the train.
class TrafficCarContent {
public:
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

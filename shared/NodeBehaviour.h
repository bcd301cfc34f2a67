#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>

class FollowPath;

/// A per-node record of a path; registers itself with its path before its first frame.
class NodeBehaviour : public engine::Component {
public:
    /// The path this node belongs to.
    engine::Ref<FollowPath> path;
    /// The node's number.
    std::int32_t node = 0;
    /// Carried, not read by the game.
    float waitTime = 0;
    /// Carried, not read by the game.
    float speed = 0;

    /// Appends itself to `path.nodesBehaviour`.
    void start() override;
};

#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class TargetWalker;

/// The camera that follows the taxi.
class Cam : public engine::Component {
public:
    /// The taxi.
    engine::Ref<TargetWalker> Car;
};

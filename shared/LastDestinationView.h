#pragma once

#include "engine/core/component.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// What the taxi and its passengers read and call of the destination at the end of the level
/// (LastDestinationControl, the one implementation).
class LastDestinationView : public engine::Component {
public:
    /// FinalorNormal: 1 for the city's monument, 0 for an ordinary destination.
    virtual std::int32_t DestinationKind() const = 0;
    /// Number of ordinary destinations (NormalMonumentName).
    virtual std::size_t NormalDestinationCount() const = 0;
    /// Starts the fireworks.
    virtual void ActivateFireWorks() = 0;
    /// The last passenger's phrase for an ordinary destination.
    virtual std::string LastLocationString() = 0;
};

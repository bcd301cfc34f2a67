#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

/// A label that always shows the saved cash, in thousands ("12.3K") above 10000.
class CashDisplay : public engine::Component {
public:
    /// The label.
    engine::Ref<engine::Text> cashText;

    void awake() override { refresh(); }
    void update() override { refresh(); }
    /// The short form of an amount.
    static std::string format(std::int32_t cash);

private:
    void refresh();
};

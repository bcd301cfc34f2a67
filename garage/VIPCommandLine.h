#pragma once

#include "engine/core/component.h"

#include <string_view>

/// The command-line switch for testing the membership (`--vip start` / `--vip end`): at the first
/// frame of the game scene it begins or ends the membership on the scene's GameManager.
class VIPCommandLine : public engine::Component {
public:
    enum class Action { None, Start, End };

    /// The action asked for on the command line.
    static inline Action requested = Action::None;
    /// Takes "start" or "end"; false for anything else.
    static bool parse(std::string_view value);

    void start() override;
};

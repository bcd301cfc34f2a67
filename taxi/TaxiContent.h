#pragma once

#include "engine/core/template.h"

#include <memory>
#include <string>
#include <vector>

class SpriteLibrary;

/// The templates of the player's taxi and of the passengers, with the effects and pop-ups they
/// create, dressed with the art under assets/art/taxi/ and assets/art/people/.
class TaxiContent {
public:
    /// Names of the passengers whose art is under assets/art/people/ (name_stand, name_walk1..4, name_face).
    static const std::vector<std::string>& passengerNames();

    /// Builds the templates, taking their sprites from `sprites` (which records missing art).
    static std::unique_ptr<TaxiContent> load(SpriteLibrary& sprites);

    /// The player's taxi.
    engine::Template car;
    /// One template per passenger.
    std::vector<engine::Template> men;
    /// What the taxi and the passengers create.
    engine::Template skidMark, moneyParticle, cashText, inspireText, lastLocationInspireText;

private:
    TaxiContent() = default;
};

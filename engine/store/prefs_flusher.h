#pragma once

#include "engine/core/component.h"

namespace engine {

/// Writes the saved progress out when the application is paused or loses the focus (the commit starts
/// at once, the frame goes on) and when this component goes (waiting for it; the front end keeps one
/// alive for the whole run), so a player's progress survives the OS killing a backgrounded game.
class PrefsFlusher : public Component {
public:
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;
    void onDestroy() override;
};

} // namespace engine

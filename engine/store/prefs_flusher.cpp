#include "engine/store/prefs_flusher.h"

#include "engine/store/pref_store.h"

namespace engine {

// Pause and focus loss come between frames: the commit starts at once but the frame does not wait
// for the disk. Quitting waits for it.
void PrefsFlusher::onApplicationPause(bool paused) {
    if (paused) {
        prefs().commitSoon();
    }
}

void PrefsFlusher::onApplicationFocus(bool focused) {
    if (!focused) {
        prefs().commitSoon();
    }
}

void PrefsFlusher::onDestroy() {
    prefs().flush();
}

} // namespace engine

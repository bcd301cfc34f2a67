#include "engine/store/prefs_flusher.h"

#include "engine/store/pref_store.h"

namespace engine {

void PrefsFlusher::onApplicationPause(bool paused) {
    if (paused) {
        prefs().flush();
    }
}

void PrefsFlusher::onApplicationFocus(bool focused) {
    if (!focused) {
        prefs().flush();
    }
}

void PrefsFlusher::onDestroy() {
    prefs().flush();
}

} // namespace engine

/*
 * On waking, fills an unset label reference from its own object, then writes CURBSIDE_VERSION into
 * it.
 */
#include "platform/AppVersion.h"

#include "engine/core/game_object.h"

void AppVersion::awake() {
    if (!txtVersion) {
        txtVersion = engine::Ref<engine::Text>(gameObject().getComponent<engine::Text>());
    }
    if (auto* label = txtVersion.get()) {
        label->text = CURBSIDE_VERSION;
    }
}

#include "screens/HomePanelCanvasControl.h"

#include "engine/core/world.h"

engine::Ref<HomePanelCanvasControl> HomePanelCanvasControl::Instance;

void HomePanelCanvasControl::awake() {
    if (!Instance) {
        Instance = *this;
    } else if (Instance.get() != this) {
        world().destroy(gameObject());
    }
    world().dontDestroyOnLoad(gameObject());
}

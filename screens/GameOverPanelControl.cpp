#include "screens/GameOverPanelControl.h"

engine::Ref<GameOverPanelControl> GameOverPanelControl::Instance;

void GameOverPanelControl::awake() {
    Instance = *this;
}

#include "screens/GameCanvasControl.h"

engine::Ref<GameCanvasControl> GameCanvasControl::Instance;

void GameCanvasControl::awake() {
    Instance = *this;
}

void GameCanvasControl::ActivateGameCanvas() {
    City = static_cast<CityName>(cityInfoIndex);
    permitTouching = true;
}

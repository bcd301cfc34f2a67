#include "screens/GameCanvasControl.h"

void GameCanvasControl::ActivateGameCanvas() {
    City = static_cast<CityName>(cityInfoIndex);
    permitTouching = true;
}

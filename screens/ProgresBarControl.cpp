#include "screens/ProgresBarControl.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "taxi/TargetWalker.h"

engine::Ref<ProgresBarControl> ProgresBarControl::Instance;

void ProgresBarControl::awake() {
    Instance = *this;
}

void ProgresBarControl::ProgressBarActivity(bool dropped) {
    const TargetWalker* car = Car.get();
    if (!car) {
        return;
    }
    const int cell = dropped ? car->MenDropped - 1 : car->menPicked - 1;
    if (cell < 0 || static_cast<std::size_t>(cell) >= transform().childCount()) {
        return;
    }
    if (auto* image =
            transform().getChild(static_cast<std::size_t>(cell)).gameObject().getComponent<engine::Image>()) {
        image->color = dropped ? DropColor : PickUpColor;
    }
}

void ProgresBarControl::startEndControl(bool start) {
    if (engine::Image* indicator = (start ? startLevelIndicator : EndLevelIndicator).get()) {
        indicator->color = DropColor;
    }
}

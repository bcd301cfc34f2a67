/*
 * Colours a row of cells to follow one taxi's passengers. The start step sizes and shows the cells
 * from the taxi's passenger count, and later steps turn its pick-up and drop counts into a cell
 * index. The cells are the object's own children, so their order is what ties the steps together.
 */
#include "screens/ProgresBarControl.h"

#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "platform/DeviceSupport.h"
#include "shared/TaxiState.h"

namespace {

/// Cell width for n passengers (the height is 53); zero for counts the template keeps.
float cellWidth(std::size_t n) {
    // With the grid's spacing of 10 the row stays inside the bar's width of 520: five cells take 5
    // * 85 + 4 * 10 = 465, two take 2 * 215 + 10 = 440.
    switch (n) {
    case 1:
        return 500;
    case 2:
        return 215;
    case 3:
        return 145;
    case 4:
        return 108;
    case 5:
        return 85;
    default:
        return 0;
    }
}

engine::Image* cellImage(engine::Transform& bar, std::int32_t index) {
    const auto& cells = bar.children();
    // A count of zero arrives here as index -1, and a count beyond the cells is refused too; both
    // give null, so the caller colours nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) {
        return nullptr;
    }
    return cells[static_cast<std::size_t>(index)]->gameObject().getComponent<engine::Image>();
}

void hide(engine::Graphic* graphic) {
    if (graphic) {
        graphic->color.a = 0;
    }
}

} // namespace

void ProgresBarControl::awake() {
    Instance.publish(*this);
}

void ProgresBarControl::onDestroy() {
    Instance.withdraw(*this);
}

void ProgresBarControl::StartProgressBarActivity() {
    engine::World& w = world();
    if (engine::RectTransform* panel = ProgressPanel.get()) {
        if (DeviceSupport::Instance && DeviceSupport::Instance->longDevice) {
            w.tweens().play(engine::tweenAnchorPosY(*panel, -116, 0.25f));
            panel->transform().setLocalScale({0.8f, 0.8f, 0.8f});
        } else {
            w.tweens().play(engine::tweenAnchorPosY(*panel, -66, 0.25f));
        }
    }
    const TaxiState* car = Car.get();
    const std::size_t n = car ? car->PassengerCount() : 0;
    // With no passengers, or more than five, the width is zero and the grid keeps the cell size it
    // has.
    if (engine::GridLayout* grid = gl.get(); grid && cellWidth(n) > 0) {
        grid->cellSize = {cellWidth(n), 53};
    }
    const auto& cells = transform().children();
    for (std::size_t i = 0; i < n && i < cells.size(); ++i) {
        cells[i]->gameObject().setActive(true);
        if (auto* image = cells[i]->gameObject().getComponent<engine::Image>()) {
            image->color = idleColor;
        }
    }
}

void ProgresBarControl::ProgressBarActivity(bool dropped) {
    const TaxiState* car = Car.get();
    if (!car) {
        return;
    }
    // Counts start at one and cells at zero, so the third pick-up colours cell 2. The taxi must
    // have raised its count before this call, or the previous cell is coloured again.
    if (engine::Image* cell = cellImage(transform(), (dropped ? car->MenDropped : car->menPicked) - 1)) {
        cell->color = dropped ? DropColor : PickUpColor;
    }
}

void ProgresBarControl::startEndControl(bool start) {
    if (engine::Image* indicator = (start ? startLevelIndicator : EndLevelIndicator).get()) {
        indicator->color = DropColor;
    }
}

void ProgresBarControl::FadeProgressPanel() {
    hide(gameObject().getComponent<engine::Image>());
    for (const auto& badge : {NumberPanel1, NumberPanel2}) {
        if (engine::Image* image = badge.get()) {
            hide(image);
            const auto& children = image->transform().children();
            if (!children.empty()) {
                hide(children.front()->gameObject().getComponent<engine::Text>());
            }
        }
    }
    for (engine::Transform* cell : transform().children()) {
        hide(cell->gameObject().getComponent<engine::Image>());
    }
}

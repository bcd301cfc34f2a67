/*
 * Spins two decorations every frame and switches the large picture between two displays, one for
 * VIP cars and one for the rest. Any of the references may be empty; that part is then skipped.
 */
#include "garage/SelectedCarPanelControl.h"

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "taxi/CarChanger.h"

void SelectedCarPanelControl::awake() {
    Instance.publish(*this);
}

void SelectedCarPanelControl::onDestroy() {
    Instance.withdraw(*this);
}

void SelectedCarPanelControl::update() {
    const float dt = world().time().deltaTime;
    // Scaling by the frame time keeps the speed independent of the frame rate: a frame of 0.02 s
    // turns this one by 1 degree and the other by -1.5.
    if (engine::GameObject* deco = RotateDeco1.get()) {
        deco->transform().setLocalRotation(deco->transform().localRotation() + 50 * dt);
    }
    if (engine::GameObject* deco = rotateDeco2.get()) {
        deco->transform().setLocalRotation(deco->transform().localRotation() - 75 * dt);
    }
}

void SelectedCarPanelControl::showTheSelectedCar(const engine::Sprite& carSprite,
                                                 const engine::Sprite& shadowSprite, bool isVIP, int carId) {
    engine::GameObject* first = FirstCarDisplay.get();
    engine::GameObject* vip = VIPCarDisplay.get();
    if (isVIP) {
        if (vip) {
            vip->setActive(true);
            const auto& cars = vip->transform().children();
            for (std::size_t i = 0; i < cars.size() && i < 3; ++i) {
                // For a VIP car the id serves as child index: id 1 shows the second child and
                // hides the first and third. The sprites passed in are not used.
                cars[i]->gameObject().setActive(static_cast<int>(i) == carId);
            }
        }
        if (first) {
            first->setActive(false);
        }
    } else {
        if (vip) {
            vip->setActive(false);
        }
        if (first) {
            first->setActive(true);
        }
        if (engine::Image* shadow = FirstCarShadow.get()) {
            shadow->sprite = shadowSprite;
        }
        if (engine::Image* car = FirstCar.get()) {
            car->sprite = carSprite;
        }
    }
    // Reached for both kinds of car. ChangeCar() is given no id, so the choice is not handed over
    // here.
    if (engine::GameObject* taxi = world().findWithTag("Car")) {
        if (auto* changer = taxi->getComponent<CarChanger>()) {
            changer->ChangeCar();
        }
    }
}

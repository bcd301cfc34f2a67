/*
 * Keeps a page of car buttons in step with the store, which holds ownership per car and one
 * selection for all pages as CarType plus CarId. RepresentButtonForFirstTime has to run first: it
 * gives the buttons their ids and fills LockedCar, on which redraws and the random draw depend.
 * Selecting or drawing a car writes the store and then redraws, because the buttons take their
 * state from there. A video car goes through the ads manager and a delayed routine to the garage
 * instead.
 */
#include "garage/SubGarageControl.h"

#include "engine/core/transform_tweens.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "garage/ButtonControl.h"
#include "garage/GarageControl.h"
#include "garage/GarageEffects.h"
#include "garage/RandomUnlockButtonControl.h"
#include "platform/AdsManagerInfo.h"
#include "platform/NetworkAccess.h"

#include <algorithm>
#include <string>

namespace {

std::string key(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

// Type and id must both match: with video car 2 selected, normal car 2 is not marked.
bool selected(const char* type, int id) {
    engine::PrefStore& store = engine::prefs();
    return store.getString("CarType") == type && store.getInt("CarId") == id;
}

} // namespace

ButtonControl* SubGarageControl::button(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= CarButtons.size()) {
        return nullptr;
    }
    return CarButtons[static_cast<std::size_t>(index)].get();
}

// Meant to run once per page: LockedCar is appended to without being cleared, so a second run
// would list the cars still locked twice.
void SubGarageControl::RepresentButtonForFirstTime() {
    engine::PrefStore& store = engine::prefs();
    engine::Ref<SubGarageControl> self(*this);
    for (int i = 0; IndexMin + i < IndexMax; ++i) {
        ButtonControl* b = button(i);
        // The first missing button ends the setup, so CarButtons may be shorter than the id range
        // but must have no gaps.
        if (!b) {
            break;
        }
        const int id = IndexMin + i;
        const auto index = static_cast<std::size_t>(i);
        b->CarId = id;
        b->SCPC = SCPC;
        b->SGC = self;
        if (!Legendary) {
            b->CarSprite = index < CarSprites.size() ? CarSprites[index] : engine::Sprite{};
            b->CarShadowSprite = index < CarShadowSprites.size() ? CarShadowSprites[index] : engine::Sprite{};
        }
        if (Normal) {
            // Car 0 counts as owned without a store entry. LockedCar takes button indices, not
            // ids: with IndexMin 9, locked car 11 is entered as 2.
            if (store.getInt(key("NormalCar", id)) == 1 || id == 0) {
                b->isUnlocked = true;
                b->isSelected = selected("NormalCar", id);
            } else {
                LockedCar.push_back(i);
            }
        } else if (Video) {
            if (store.getInt(key("VideoCar", id)) == 1) {
                b->isUnlocked = true;
                b->isSelected = selected("VideoCar", id);
            } else {
                // A remaining count of 0 is taken as not begun and becomes 4 in the store;
                // RepresentAllButtons only reads the count.
                if (store.getInt(key("VideoRemained", id)) == 0) {
                    store.setInt(key("VideoRemained", id), 4);
                }
                b->NumberOfVideoRemained = store.getInt(key("VideoRemained", id));
            }
            b->isVideoButton = true;
        } else if (Legendary) {
            const bool vip = store.getInt("VIP") == 1;
            b->isUnlocked = vip;
            b->isSelected = vip && selected("VIPCar", id);
            b->isVIPButton = true;
        }
        b->RepresentButton();
    }
}

// For normal and video cars a redraw can set isUnlocked but not clear it, so car 0 keeps the
// ownership given at setup. VIP cars are assigned both ways and lock again when the membership
// ends.
void SubGarageControl::RepresentAllButtons() {
    engine::PrefStore& store = engine::prefs();
    for (const auto& ref : CarButtons) {
        ButtonControl* b = ref.get();
        if (!b) {
            continue;
        }
        const int id = b->CarId;
        if (Normal) {
            if (store.getInt(key("NormalCar", id)) == 1) {
                b->isUnlocked = true;
            }
            b->isSelected = selected("NormalCar", id);
        } else if (Video) {
            if (store.getInt(key("VideoCar", id)) == 1) {
                b->isUnlocked = true;
            } else {
                b->NumberOfVideoRemained = store.getInt(key("VideoRemained", id));
            }
            b->isSelected = selected("VideoCar", id);
        } else if (Legendary) {
            const bool vip = store.getInt("VIP") == 1;
            b->isUnlocked = vip;
            b->isSelected = vip && selected("VIPCar", id);
        }
        b->RepresentButton();
    }
}

// Selecting a car here can take the mark from a car on another page, so the garage is asked to
// redraw when there is one.
void SubGarageControl::redrawGarage() {
    if (GarageControl* garage = Garage.get()) {
        garage->represetAllTheButtons();
    } else {
        RepresentAllButtons();
    }
}

// An owned normal or video car is only selected; what happens to one not owned depends on the
// page. A CarId outside the page finds no button and counts as not owned.
void SubGarageControl::UnlockCar(int CarId, bool instaCar) {
    engine::PrefStore& store = engine::prefs();
    const int index = CarId - IndexMin;
    ButtonControl* b = button(index);
    const bool owned = b && b->isUnlocked;
    if (Normal) {
        if (owned) {
            store.setString("CarType", "NormalCar");
            store.setInt("CarId", CarId);
            redrawGarage();
        } else if (instaCar && NetworkAccess::reachable && NetworkAccess::reachable()) {
            if (NetworkAccess::openPage) {
                NetworkAccess::openPage(NetworkAccess::socialPageAddress());
            }
            store.setInt(key("NormalCar", CarId), 1);
            store.setString("CarType", "NormalCar");
            store.setInt("CarId", CarId);
            // Otherwise the random draw could still pick this car and charge for it.
            std::erase(LockedCar, index);
            engine::Ref<SubGarageControl> self(*this);
            // Tweening the page to the scale it already has serves as a 0.5 s delay. Ownership is
            // stored before it, so the car is kept even if the page goes away meanwhile.
            const float scale = transform().localScale().x;
            world().tweens().play(engine::tweenScale(transform(), scale, 0.5f)).onComplete([self, index] {
                if (SubGarageControl* page = self.get()) {
                    page->redrawGarage();
                    if (ButtonControl* unlocked = page->button(index)) {
                        unlocked->PlayUnlockAnimation();
                    }
                }
            });
        }
    } else if (Video) {
        if (owned) {
            store.setString("CarType", "VideoCar");
            store.setInt("CarId", CarId);
            redrawGarage();
        } else if (AdsManagerInfo* ads = AdsManagerInfo::Instance) {
            engine::Ref<SubGarageControl> self(*this);
            ads->PlayAdsVideo([self, CarId] {
                if (SubGarageControl* page = self.get()) {
                    StartRewardRoutine(*page, page->StartOnReceivedCarReward(CarId));
                }
            });
        }
    } else if (Legendary) {
        if (store.getInt("VIP") != 0) {
            store.setString("CarType", "VIPCar");
            store.setInt("CarId", CarId);
            redrawGarage();
        } else if (engine::GameObject* offer = VIPPanel.get()) {
            offer->setActive(true);
        }
    }
}

engine::Routine SubGarageControl::StartOnReceivedCarReward(int CarId) {
    co_await engine::WaitSeconds{2.0f};
    if (GarageControl* garage = GarageControl::Instance) {
        garage->OnReceivedCarReward(CarId);
    }
}

void SubGarageControl::UnlockRandomCar() {
    startRoutine(SelectedCarAnimation());
}

engine::Routine SubGarageControl::SelectedCarAnimation() {
    // With nothing left to win, the unlock ends without taking cash.
    if (LockedCar.empty()) {
        if (GarageControl* garage = Garage.get()) {
            garage->EndOfCharacterUlock();
        }
        co_return;
    }
    engine::Random& random = world().random();
    auto draw = [&] {
        return LockedCar[static_cast<std::size_t>(random.range(0, static_cast<int>(LockedCar.size())))];
    };
    const int n = static_cast<int>(LockedCar.size());
    float wait = 0.1f;
    // Five flashes per locked car, at most 20, each wait 0.01 s longer than the last: 3 cars give
    // 15 flashes over 2.55 s, 4 or more give 20 over 3.9 s.
    const int rounds = std::min(5 * n, 20);
    int pick = draw();
    // With a single car the search for a different pick would never end, so the flashing is
    // skipped and that car wins at once.
    if (n > 1) {
        for (int k = 0; k < rounds; ++k) {
            if (ButtonControl* b = button(pick)) {
                b->PlaySlectionAnimation();
            }
            co_await engine::WaitSeconds{wait};
            const int previous = pick;
            // No button flashes twice in a row. The pick drawn in the last round is the winner, so
            // it differs from the button flashed last.
            while (pick == previous) {
                pick = draw();
            }
            wait += 0.01f;
        }
    }
    std::erase(LockedCar, pick);
    const int id = IndexMin + pick;
    engine::PrefStore& store = engine::prefs();
    store.setInt(key("NormalCar", id), 1);
    store.setString("CarType", "NormalCar");
    store.setInt("CarId", id);
    redrawGarage();
    if (GarageControl* garage = Garage.get()) {
        garage->EndOfCharacterUlock();
    }
    // The balance is read only now, so cash gained during the draw is kept: 1100 plus a 100 reward
    // on the way leaves 200. Whether the player can pay is checked by the button beforehand, not
    // here.
    store.setInt("Cash", store.getInt("Cash") - RandomUnlockButtonControl::kPrice);
    if (ButtonControl* b = button(pick)) {
        b->PlayUnlockAnimation();
    }
    RefreshHomeBadge();
}

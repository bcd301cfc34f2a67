/*
 * Loads the garage's pictures in one pass from three places: the art folder itself, its garage
 * folder and its ui folder.
 */
#include "garage/GarageArt.h"

#include "shared/ContentErrors.h"

GarageArt GarageArt::load(const std::filesystem::path& artDir, ContentErrors& errors) {
    // Gives each read the same label and the same error list, so one bad file does not keep the
    // others from being tried.
    auto file = [&](const std::filesystem::path& path) { return readArtFile(path, "garage art", errors); };
    const std::filesystem::path garage = artDir / "garage";
    const std::filesystem::path ui = artDir / "ui";
    GarageArt art;
    // Only the panel, the button and the slots carry borders; the two slot pictures need equal
    // ones to be interchangeable.
    art.panel = file(artDir / "panel.svg").withBorder({80, 80, 80, 80});
    art.button = file(garage / "pill.svg").withBorder({70, 60, 70, 60});
    art.slot = file(garage / "slot.svg").withBorder({60, 60, 60, 60});
    art.slotSelected = file(garage / "slot_selected.svg").withBorder({60, 60, 60, 60});
    art.badge = file(garage / "badge.svg");
    art.lock = file(garage / "lock.svg");
    art.sunburst = file(garage / "sunburst.svg");
    art.ring = file(garage / "ring.svg");
    art.video = file(ui / "icon_video.svg");
    art.camera = file(ui / "icon_camera.svg");
    art.dice = file(ui / "icon_dice.svg");
    art.gift = file(ui / "icon_gift.svg");
    art.coin = file(ui / "icon_coin.svg");
    art.crown = file(ui / "icon_vip.svg");
    art.car = file(ui / "icon_garage.svg");
    return art;
}

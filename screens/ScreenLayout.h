#pragma once

namespace engine {
class Canvas;
class GameObject;
class World;
} // namespace engine

class GameCanvasControl;
class HomePanelControl;
class SettingsPanelControl;
struct ScreenArt;

// The canvases of the game's screens, laid out on the 1080 x 1920 reference (width matched on phones,
// height matched on screens wider than 9:16).

/// Makes `root` a canvas on the reference layout, drawn at sorting order `order` among the canvases.
engine::Canvas& screenCanvas(engine::GameObject& root, int order);
/// The in-game display with its progress bar, call pop-up, cash counter, overlay and level-end panel.
GameCanvasControl& buildGameCanvas(engine::World& world, const ScreenArt& art);
/// The home screen over the waiting level: the button column, the tap hint and the notification mark.
HomePanelControl& buildHomePanel(engine::World& world, const ScreenArt& art);
/// Wires the home screen's buttons that open other screens: the garage to the HUD's, and the VIP button
/// also to the VIP offer `vipOffer` (when there is one).
void connectHome(HomePanelControl& home, GameCanvasControl& hud, engine::GameObject* vipOffer);
/// The settings button in the HUD's lower right corner with its four options (sound, vibration,
/// restore purchases, privacy) folded away to its left; the HUD knows it as its settings panel.
SettingsPanelControl& buildSettingsPanel(GameCanvasControl& hud, const ScreenArt& art);
/// The home screen's foot: the game's version and the studio's page link.
void buildHomeFoot(HomePanelControl& home, const ScreenArt& art);
/// The home canvas kept across scene loads, holding the splash of the game's first seconds.
void buildHomePanelCanvas(engine::World& world, const ScreenArt& art);
/// The start-up scene: the splash images and the hand-over to the game scene.
void buildStartScene(engine::World& world, const ScreenArt& art);

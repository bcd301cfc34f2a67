/*
 * Builds the leaderboard out of canvas objects and takes it away again. show creates a root kept
 * across scene loads, then a backdrop, a panel, one row for each entry and a close button, and
 * adds the screen component to the root last. The button calls close, which destroys that root.
 * The wording is one process-wide value that show reads while it builds, so setWords has to come
 * before show.
 */
#include "engine/services/leaderboard_screen.h"

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <utility>

namespace engine {
namespace {

constexpr int kScreenSortingOrder = 900;

// A function-local static is created on first use, so the words can be set at any point of
// start-up. They are empty until then.
LeaderboardScreen::Words& currentWords() {
    static LeaderboardScreen::Words current;
    return current;
}

// Adds the RectTransform itself, so it is meant for freshly created objects that have none yet.
RectTransform& place(GameObject& o, Vec2 at, Vec2 size) {
    auto& rect = o.addComponent<RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

void label(World& world, Transform& parent, const std::string& content, Vec2 at, Vec2 size, float fontSize,
           Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject& o = world.createObject("Label", &parent);
    place(o, at, size);
    auto& text = o.addComponent<Text>(content, fontSize);
    text.color = color;
    text.alignment = alignment;
}

} // namespace

LeaderboardScreen& LeaderboardScreen::show(World& world, const std::vector<Entry>& entries) {
    // An open screen is recognised by its object name, which must stay the same as the one created
    // below. The search comes first so that it cannot find the new screen.
    if (GameObject* open = world.find("LeaderboardScreen")) {
        world.destroy(*open);
    }
    GameObject& root = world.createObject("LeaderboardScreen");
    world.dontDestroyOnLoad(root);
    root.addComponent<Canvas>().setSortingOrder(kScreenSortingOrder);
    root.addComponent<RectTransform>().stretch();

    GameObject& backdrop = world.createObject("Backdrop", &root.transform());
    backdrop.addComponent<RectTransform>().stretch();
    backdrop.addComponent<Image>().color = Color::hex(0x000000, 0.55f);

    GameObject& panel = world.createObject("Panel", &backdrop.transform());
    place(panel, {0, 0}, {900, 1200});
    panel.addComponent<Image>(Sprite::white()).color = Color::hex(0xFFF6E0);
    Transform& body = panel.transform();
    const Words& say = currentWords();
    label(world, body, say.title, {0, 500}, {820, 120}, 70, Color::hex(0x2B2D42));

    float y = 340;
    // The message takes the place of the first row; the loop below then adds nothing.
    if (entries.empty()) {
        label(world, body, say.noScores, {0, y}, {820, 90}, 48, Color::hex(0x6C757D));
    }
    // Each entry holds a single score, so the player stands in place 1 on every board. Rows step
    // down by 200: three entries sit at y 340, 140 and -60, and the first one's board title at
    // 255, between its row and the next.
    for (const auto& [board, best] : entries) {
        GameObject& row = world.createObject("Row", &body);
        place(row, {0, y}, {820, 110});
        row.addComponent<Image>(Sprite::white()).color = Color::hex(0xFFD23F);
        label(world, row.transform(), "1  " + say.player, {-120, 0}, {540, 100}, 46, Color::hex(0x2B2D42),
              TextAnchor::MiddleLeft);
        label(world, row.transform(), std::to_string(best), {300, 0}, {180, 100}, 54, Color::hex(0x2B2D42),
              TextAnchor::MiddleRight);
        label(world, body, board, {0, y - 85}, {820, 50}, 30, Color::hex(0x6C757D));
        y -= 200;
    }

    GameObject& closeObject = world.createObject("CloseButton", &body);
    place(closeObject, {0, -480}, {420, 130});
    closeObject.addComponent<Image>(Sprite::white()).color = Color::hex(0x3A86FF);
    auto& button = closeObject.addComponent<Button>();
    label(world, closeObject.transform(), say.close, {0, 0}, {420, 130}, 52, Color::hex(0xFFFFFF));

    auto& screen = root.addComponent<LeaderboardScreen>();
    // The listener holds a reference to the component on the root, so it must not be called after
    // the screen is gone.
    button.onClick.addListener([&screen] { screen.close(); });
    return screen;
}

void LeaderboardScreen::setWords(Words words) {
    currentWords() = std::move(words);
}

void LeaderboardScreen::close() {
    // This destroys the object that owns this component, so nothing here may use the component
    // afterwards.
    world().destroy(gameObject());
}

} // namespace engine

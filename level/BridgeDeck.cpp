#include "level/BridgeDeck.h"

#include "engine/render/sprite_renderer.h"
#include "taxi/TargetWalker.h"

void BridgeDeck::lateUpdate() {
    engine::SpriteRenderer* deck = Deck.get();
    if (!deck) {
        return;
    }
    // The taxi is on the piece before `nextRoad`; it reaches the bridge from the piece before it.
    const TargetWalker* taxi = Car.get();
    const bool taxiOnTop = taxi && taxi->nextRoad - 1 >= OverPiece - 1;
    deck->setSortingOrder(taxiOnTop ? OrderUnderTaxi : OrderOverTraffic);
}

/*
 * Keeps the process-wide game service, creating the local one on first use if the slot is empty.
 */
#include "engine/services/game_service.h"

#include "engine/services/local_game_service.h"

namespace engine {
namespace {

std::unique_ptr<GameService>& slot() {
    static std::unique_ptr<GameService> service;
    return service;
}

} // namespace

GameService& gameService() {
    if (!slot()) {
        slot() = std::make_unique<LocalGameService>();
    }
    return *slot();
}

std::unique_ptr<GameService> installGameService(std::unique_ptr<GameService> service) {
    // The parameter now holds the previous service, null if there was none; references to it last
    // only as long as the caller keeps it.
    std::swap(slot(), service);
    return service;
}

} // namespace engine

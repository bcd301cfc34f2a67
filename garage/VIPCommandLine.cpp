/*
 * Keeps the action parsed from the command line in a static until start() applies it to the game
 * session.
 */
#include "garage/VIPCommandLine.h"

#include "shared/GameSession.h"

bool VIPCommandLine::parse(std::string_view value) {
    if (value == "start") {
        requested = Action::Start;
    } else if (value == "end") {
        requested = Action::End;
    } else {
        return false;
    }
    return true;
}

void VIPCommandLine::start() {
    GameSession* manager = GameSession::Instance;
    if (!manager) {
        return;
    }
    if (requested == Action::Start) {
        manager->GiveVIPAccess();
    } else if (requested == Action::End) {
        manager->TakeAwayVIPAccess();
    }
    // Cleared so that a later start() does not repeat it.
    requested = Action::None;
}

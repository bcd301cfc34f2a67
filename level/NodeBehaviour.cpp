/*
 * Registers each node with its path, in the order the nodes start.
 */
#include "level/NodeBehaviour.h"

#include "level/FollowPath.h"

void NodeBehaviour::start() {
    if (FollowPath* owner = path.get()) {
        owner->nodesBehaviour.emplace_back(*this);
    }
}

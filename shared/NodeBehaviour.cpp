/*
 * Registration appends without looking for duplicates; a record without a path is skipped.
 */
#include "shared/NodeBehaviour.h"

#include "shared/FollowPath.h"

void NodeBehaviour::start() {
    if (FollowPath* owner = path.get()) {
        owner->nodesBehaviour.emplace_back(*this);
    }
}

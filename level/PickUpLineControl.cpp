/*
 * Copies the point's number to its stand, so IndexNumber must be set first.
 */
#include "level/PickUpLineControl.h"

#include "level/IndexControl.h"

void PickUpLineControl::setIndex() {
    if (IndexControl* stand = IC.get()) {
        stand->IndexNumber = IndexNumber;
    }
}

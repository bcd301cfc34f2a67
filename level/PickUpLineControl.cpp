/*
 * Passes the pick-up point's number on to its stand point, if it has one.
 */
#include "level/PickUpLineControl.h"

#include "shared/IndexControl.h"

void PickUpLineControl::setIndex() {
    if (IndexControl* stand = IC.get()) {
        stand->IndexNumber = IndexNumber;
    }
}

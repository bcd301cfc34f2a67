/*
 * Stores the current moment under one preference key and measures the hours since it, using
 * binary_date_time for both so that the text format matches.
 */
#include "platform/SysString.h"

#include "engine/core/binary_date_time.h"
#include "engine/store/pref_store.h"

void WriteSysStringNow() {
    engine::prefs().setString("sysString",
                              engine::binary_date_time::toText(std::chrono::system_clock::now()));
}

std::optional<double> HoursSinceSysString() {
    return engine::binary_date_time::hoursSince(engine::prefs().getString("sysString"),
                                                std::chrono::system_clock::now());
}

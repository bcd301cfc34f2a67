/*
 * Rereads the saved cash on each update and shows its short form.
 */
#include "screens/CashDisplay.h"

#include "engine/store/pref_store.h"
#include "engine/ui/text.h"

#include <cstdio>

std::string CashDisplay::format(std::int32_t cash) {
    // 10000 stays whole, 10001 becomes "10.0K" and 12345 becomes "12.3K".
    if (cash < 10001) {
        return std::to_string(cash);
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1fK", static_cast<double>(cash) / 1000.0);
    return buffer;
}

void CashDisplay::refresh() {
    if (engine::Text* label = cashText.get()) {
        label->text = format(engine::prefs().getInt("Cash"));
    }
}

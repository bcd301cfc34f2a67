#pragma once

#include <cstddef>
#include <string>

namespace text_test {

/// Whether a UTF-8 text holds a Chinese character or full-width punctuation (U+3000 to U+9FFF,
/// U+FF00 to U+FFEF).
inline bool hasChinese(const std::string& text) {
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        if ((b >= 0xE3 && b <= 0xE9) || (b == 0xEF && next >= 0xBC && next <= 0xBF)) {
            return true;
        }
    }
    return false;
}

} // namespace text_test

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

/// One stored value: a 32-bit integer or a string.
using PrefValue = std::variant<int, std::string>;

/// String hash that also accepts string_view, so lookups by view do not allocate.
struct PrefKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

/// Key-value map of the store's contents, searchable by string_view.
using PrefMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

} // namespace engine

#include "shared/ContentErrors.h"

#include "engine/services/bounded_json.h"

#include <fstream>

using nlohmann::json;

void ContentErrors::add(const std::string& file, const std::string& entry, const std::string& fault) {
    messages_.push_back(file + ": " + entry + ": " + fault);
}

const json* EntryReader::field(const char* key, const char* kind, bool (json::*test)() const noexcept) {
    if (!has(key)) {
        fault(std::string("missing field \"") + key + "\"");
        return nullptr;
    }
    const json& value = entry_[key];
    if (!(value.*test)()) {
        fault(std::string("field \"") + key + "\" is not " + kind);
        return nullptr;
    }
    return &value;
}

float EntryReader::number(const char* key, float fallback) {
    const json* value = field(key, "a number", &json::is_number);
    return value ? value->get<float>() : fallback;
}

int EntryReader::integer(const char* key, int fallback) {
    const json* value = field(key, "an integer", &json::is_number_integer);
    return value ? value->get<int>() : fallback;
}

bool EntryReader::boolean(const char* key, bool fallback) {
    const json* value = field(key, "true or false", &json::is_boolean);
    return value ? value->get<bool>() : fallback;
}

std::string EntryReader::text(const char* key) {
    const json* value = field(key, "a string", &json::is_string);
    return value ? value->get<std::string>() : std::string{};
}

namespace {

bool toVec3(const json& value, engine::Vec3& out) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
        return false;
    }
    for (const json& c : value) {
        if (!c.is_number()) {
            return false;
        }
    }
    out = {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.0f};
    return true;
}

} // namespace

engine::Vec3 EntryReader::vec3(const char* key) {
    engine::Vec3 out;
    if (const json* value = field(key, "a vector", &json::is_array); value && !toVec3(*value, out)) {
        fault(std::string("field \"") + key + "\" is not a vector of 2 or 3 numbers");
    }
    return out;
}

std::vector<engine::Vec3> EntryReader::vec3List(const char* key) {
    std::vector<engine::Vec3> out;
    if (const json* value = field(key, "a list", &json::is_array)) {
        for (const json& item : *value) {
            engine::Vec3 v;
            if (!toVec3(item, v)) {
                fault(std::string("field \"") + key + "\" holds an entry that is not a vector");
            }
            out.push_back(v);
        }
    }
    return out;
}

std::vector<int> EntryReader::intList(const char* key) {
    std::vector<int> out;
    if (const json* value = field(key, "a list", &json::is_array)) {
        for (const json& item : *value) {
            if (!item.is_number_integer()) {
                fault(std::string("field \"") + key + "\" holds an entry that is not an integer");
            }
            out.push_back(item.is_number_integer() ? item.get<int>() : 0);
        }
    }
    return out;
}

std::vector<std::string> EntryReader::textList(const char* key) {
    std::vector<std::string> out;
    if (const json* value = field(key, "a list", &json::is_array)) {
        for (const json& item : *value) {
            if (!item.is_string()) {
                fault(std::string("field \"") + key + "\" holds an entry that is not a string");
            }
            out.push_back(item.is_string() ? item.get<std::string>() : std::string{});
        }
    }
    return out;
}

const json& EntryReader::child(const char* key) {
    static const json none;
    if (!has(key)) {
        fault(std::string("missing field \"") + key + "\"");
        return none;
    }
    return entry_[key];
}

json readContentFile(const std::filesystem::path& path, ContentErrors& errors) {
    // The parser recurses once per nesting level: a file nested thousands deep would overflow the
    // stack, so depth (and size) are checked before it runs.
    constexpr engine::JsonLimits limits{.maxBytes = 16 * 1024 * 1024, .maxDepth = 64};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.add(path.string(), "file", "cannot be opened");
        return nullptr;
    }
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > limits.maxBytes) {
            errors.add(path.string(), "file", "is larger than " + std::to_string(limits.maxBytes) + " bytes");
            return nullptr;
        }
    }
    if (!engine::withinJsonLimits(text, limits)) {
        errors.add(path.string(), "file",
                   "nests lists and objects deeper than " + std::to_string(limits.maxDepth) + " levels");
        return nullptr;
    }
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        errors.add(path.string(), "file", "is not a JSON object");
        return nullptr;
    }
    return parsed;
}

engine::Sprite SpriteLibrary::get(const std::string& name) {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        const std::filesystem::path file = artDir_ / (name + ".svg");
        engine::Sprite sprite =
            std::filesystem::exists(file) ? engine::Sprite::fromSvgFile(file) : engine::Sprite{};
        it = loaded_.emplace(name, sprite).first;
    }
    return it->second;
}

void SpriteLibrary::check(ContentErrors& errors) const {
    for (const auto& [name, sprite] : loaded_) {
        if (!sprite) {
            errors.add((artDir_ / (name + ".svg")).string(), "sprite \"" + name + "\"",
                       "missing or unreadable");
        }
    }
}

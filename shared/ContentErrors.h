#pragma once

#include "engine/core/math.h"
#include "engine/render/sprite.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

/// Faults found while loading content, each naming its file, entry and fault.
class ContentErrors {
public:
    /// Records one fault: "<file>: <entry>: <fault>".
    void add(const std::string& file, const std::string& entry, const std::string& fault);
    /// Records a fault at byte `offset` of the file's `text`: "<file>:<line>:<column>: <fault>".
    void addAt(const std::string& file, std::string_view text, std::size_t offset, const std::string& fault);
    bool empty() const { return messages_.empty(); }
    const std::vector<std::string>& messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

/// Reads typed fields of one JSON entry, recording a fault for each missing or mistyped field.
class EntryReader {
public:
    /// How far from its origin any position in the content may lie, in units: the levels' pieces and
    /// offsets stay within a few hundred.
    static constexpr float kMaxCoordinate = 1000;

    EntryReader(const nlohmann::json& entry, std::string file, std::string name, ContentErrors& errors)
        : entry_(entry), file_(std::move(file)), name_(std::move(name)), errors_(errors) {}

    bool has(const char* key) const {
        return entry_.is_object() && entry_.contains(key) && !entry_[key].is_null();
    }
    /// A number; one outside what a float holds is a fault.
    float number(const char* key, float fallback = 0);
    /// A number from `min` to `max`; one outside is a fault and gives `fallback`.
    float number(const char* key, float fallback, float min, float max);
    /// An integer; one outside what an int holds is a fault.
    int integer(const char* key, int fallback = 0);
    /// An integer from `min` to `max`; one outside is a fault and gives `fallback`.
    int integer(const char* key, int fallback, int min, int max);
    bool boolean(const char* key, bool fallback = false);
    std::string text(const char* key);
    /// A position or offset (a vector of 2 or 3 numbers), each coordinate from -`limit` to `limit`.
    engine::Vec3 vec3(const char* key, float limit = kMaxCoordinate);
    /// A width and height (a vector of 2 or 3 numbers), each from `min` to `max`.
    engine::Vec3 size(const char* key, float min, float max);
    /// A list of positions, each as `vec3` bounds them.
    std::vector<engine::Vec3> vec3List(const char* key);
    /// A "#rrggbb" colour as 0xrrggbb; anything else is a fault and gives `fallback`.
    unsigned rgb(const char* key, unsigned fallback = 0);
    std::vector<int> intList(const char* key);
    std::vector<std::string> textList(const char* key);
    /// Records a fault when the entry has an "index" that is not `position` (entries run from 0 in list
    /// order).
    void checkIndex(std::size_t position);
    /// Records a fault unless `value` lies from `min` to `max`; returns whether it does.
    bool inRange(const char* key, double value, double min, double max);
    /// An object or array field; records a fault and returns null when it is missing.
    const nlohmann::json& child(const char* key);
    void fault(const std::string& what) { errors_.add(file_, name_, what); }

    const std::string& file() const { return file_; }
    const std::string& name() const { return name_; }
    ContentErrors& errors() { return errors_; }

private:
    const nlohmann::json* field(const char* key, const char* kind,
                                bool (nlohmann::json::*test)() const noexcept);

    const nlohmann::json& entry_;
    std::string file_;
    std::string name_;
    ContentErrors& errors_;
};

/// A number as faults write it: 100, 1.5, 0.01.
std::string shortNumber(double value);

/// How faults name a content file: relative to the content folder ("roads.json").
std::string contentFileName(const std::filesystem::path& path);

/// Parses a content file; records a fault and returns null when it cannot be read or is not a JSON
/// object. A syntax error names its line and column.
nlohmann::json readContentFile(const std::filesystem::path& path, ContentErrors& errors);

/// An SVG art file as a sprite; one that gives none is a fault (`path`: `kind`: the reason).
engine::Sprite readArtFile(const std::filesystem::path& path, const std::string& kind, ContentErrors& errors);

/// Art sprites by name ("roads/road_04" is assets/art/roads/road_04.svg), loaded once each.
class SpriteLibrary {
public:
    explicit SpriteLibrary(std::filesystem::path artDir) : artDir_(std::move(artDir)) {}
    /// The sprite of that name; empty when its file is missing or unreadable.
    engine::Sprite get(const std::string& name);
    /// Records a fault for every name asked for whose file does not give a sprite.
    void check(ContentErrors& errors) const;
    /// The name `sprite` was loaded under; empty for a sprite this library did not load.
    std::string nameOf(const engine::Sprite& sprite) const;

private:
    struct Loaded {
        engine::Sprite sprite;
        std::string problem; // why there is no sprite
    };
    std::filesystem::path artDir_;
    std::map<std::string, Loaded> loaded_;
};

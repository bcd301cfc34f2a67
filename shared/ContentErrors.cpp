/*
 * Reads JSON content files and art, collecting readable fault messages instead of stopping at the
 * first problem. A file passes through size, depth, syntax and top-level checks before its JSON
 * value is returned, and a failed check yields a null value. Field readers then pull typed values
 * out of an entry; on a bad field they record a fault and carry on with a fallback, so one run can
 * report many mistakes. A returned value alone therefore doesn't prove the content good: the
 * shared message list has to be consulted. Sprites load on first request, and their failures wait
 * until the library is asked to report them.
 */
#include "shared/ContentErrors.h"

#include "engine/core/file_io.h"
#include "engine/services/bounded_json.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>

using nlohmann::json;

void ContentErrors::add(const std::string& file, const std::string& entry, const std::string& fault) {
    messages_.push_back(file + ": " + entry + ": " + fault);
}

void ContentErrors::addAt(const std::string& file, std::string_view text, std::size_t offset,
                          const std::string& fault) {
    // Lines and columns count from 1, columns in characters (UTF-8 continuation bytes do not count).
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    messages_.push_back(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + fault);
}

// The common gate of the typed readers: records one fault for a missing field or a wrong type and
// returns null, so callers only pick their fallback. The presence test must come before the
// lookup, because indexing a JSON object doesn't report an absent key.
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

namespace {

// A JSON number as an int, when it is an integer an int holds.
std::optional<int> asInt(const json& value) {
    // Unsigned goes first because the library's is_number_integer is also true for unsigned
    // values; read as signed 64-bit, 18446744073709551615 would turn into -1 and pass.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                   ? std::optional(static_cast<int>(n))
                   : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
                   ? std::optional(static_cast<int>(n))
                   : std::nullopt;
    }
    return std::nullopt;
}

// A JSON number as a float, when a float holds it.
std::optional<float> asFloat(const json& value) {
    // Compared as a double before narrowing, since converting a double beyond float's range is
    // undefined. 1e39 gives no value here.
    const double n = value.get<double>();
    return std::isfinite(n) && std::abs(n) <= std::numeric_limits<float>::max()
               ? std::optional(static_cast<float>(n))
               : std::nullopt;
}

} // namespace

std::string shortNumber(double value) {
    // Whole numbers print without decimals, so 5.0 becomes "5" and not "5.000000". The 1e15 bound
    // keeps the cast within long long and sends infinity to the stream, which also prints
    // fractions such as 0.25.
    if (value == std::floor(value) && std::abs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    std::ostringstream out;
    out << value;
    return out.str();
}

// Both bounds are inclusive. NaN fails the comparison and so is reported as out of range.
bool EntryReader::inRange(const char* key, double value, double min, double max) {
    if (value >= min && value <= max) {
        return true;
    }
    fault(std::string("field \"") + key + "\" is " + shortNumber(value) + ", must be " + shortNumber(min) +
          " to " + shortNumber(max));
    return false;
}

void EntryReader::checkIndex(std::size_t position) {
    // The field is optional, but if present it must match the entry's place. The fallback -1
    // equals no list position, so an unreadable "index" also fails the comparison.
    if (has("index") && integer("index", -1) != static_cast<int>(position)) {
        fault("\"index\" must be " + std::to_string(position) + " (entries run from 0 in list order)");
    }
}

float EntryReader::number(const char* key, float fallback) {
    const json* value = field(key, "a number", &json::is_number);
    if (!value) {
        return fallback;
    }
    const auto n = asFloat(*value);
    if (!n) {
        fault(std::string("field \"") + key + "\" is out of range");
    }
    return n.value_or(fallback);
}

// The range is tested on the double, before narrowing, so a number too large for a float is
// reported with its real value against the limits.
float EntryReader::number(const char* key, float fallback, float min, float max) {
    const json* value = field(key, "a number", &json::is_number);
    return value && inRange(key, value->get<double>(), min, max) ? static_cast<float>(value->get<double>())
                                                                 : fallback;
}

int EntryReader::integer(const char* key, int fallback) {
    const json* value = field(key, "an integer", &json::is_number_integer);
    if (!value) {
        return fallback;
    }
    const auto n = asInt(*value);
    if (!n) {
        fault(std::string("field \"") + key + "\" is out of range");
    }
    return n.value_or(fallback);
}

int EntryReader::integer(const char* key, int fallback, int min, int max) {
    const json* value = field(key, "an integer", &json::is_number_integer);
    if (!value) {
        return fallback;
    }
    // A double holds each int bound exactly, and 64-bit values round far too little to cross one,
    // so the comparison is right even for huge input. 3000000000 against 0 to 100 is reported as
    // such, and the cast to int runs only on values within the range.
    const double n = value->is_number_unsigned() ? static_cast<double>(value->get<std::uint64_t>())
                                                 : static_cast<double>(value->get<std::int64_t>());
    return inRange(key, n, min, max) ? static_cast<int>(n) : fallback;
}

bool EntryReader::boolean(const char* key, bool fallback) {
    const json* value = field(key, "true or false", &json::is_boolean);
    return value ? value->get<bool>() : fallback;
}

// Missing or mistyped text comes back empty, just like a genuine empty string; only the recorded
// fault tells them apart.
std::string EntryReader::text(const char* key) {
    const json* value = field(key, "a string", &json::is_string);
    return value ? value->get<std::string>() : std::string{};
}

namespace {

// Takes two or three numbers, with z staying 0 when left out: [1, 2] becomes (1, 2, 0). `out` is
// written only after every component has converted, so on failure the caller's vector is
// unchanged.
bool toVec3(const json& value, engine::Vec3& out) {
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
        return false;
    }
    float c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto n = value[i].is_number() ? asFloat(value[i]) : std::nullopt;
        if (!n) {
            return false;
        }
        c[i] = *n;
    }
    out = {c[0], c[1], c[2]};
    return true;
}

} // namespace

engine::Vec3 EntryReader::vec3(const char* key, float limit) {
    engine::Vec3 out;
    if (const json* value = field(key, "a vector", &json::is_array); value && !toVec3(*value, out)) {
        fault(std::string("field \"") + key + "\" is not a vector of 2 or 3 numbers");
    }
    // Stops at the first component outside -limit to limit, so a vector gets at most one range
    // fault, and none of its components is kept.
    for (const float c : {out.x, out.y, out.z}) {
        if (!inRange(key, c, -limit, limit)) {
            return {};
        }
    }
    return out;
}

engine::Vec3 EntryReader::size(const char* key, float min, float max) {
    // The message count shows whether vec3 already reported this field. Without it, the default
    // vector returned after a fault could fail the minimum too, giving a second, misleading
    // message. Only x and y are held to min and max.
    const std::size_t before = errors_.messages().size();
    const engine::Vec3 v = vec3(key);
    if (errors_.messages().size() == before &&
        (!inRange(key, v.x, min, max) || !inRange(key, v.y, min, max))) {
        return {};
    }
    return v;
}

unsigned EntryReader::rgb(const char* key, unsigned fallback) {
    const json* value = field(key, "a string", &json::is_string);
    if (!value) {
        return fallback;
    }
    const std::string& text = value->get_ref<const std::string&>();
    // Requires '#' and exactly six hex digits, so stoul below can't throw. "#ff8000" gives
    // 0xff8000.
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        fault(std::string("field \"") + key + "\" is not a colour like #rrggbb");
        return fallback;
    }
    return static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
}

std::vector<engine::Vec3> EntryReader::vec3List(const char* key) {
    std::vector<engine::Vec3> out;
    if (const json* value = field(key, "a list", &json::is_array)) {
        for (const json& item : *value) {
            engine::Vec3 v;
            if (!toVec3(item, v)) {
                fault(std::string("field \"") + key + "\" holds an entry that is not a vector");
            }
            for (const float c : {v.x, v.y, v.z}) {
                if (!inRange(key, c, -kMaxCoordinate, kMaxCoordinate)) {
                    v = {};
                    break;
                }
            }
            // A bad entry still takes its slot, as a default vector, so later entries keep their
            // positions in the list.
            out.push_back(v);
        }
    }
    return out;
}

std::vector<int> EntryReader::intList(const char* key) {
    std::vector<int> out;
    if (const json* value = field(key, "a list", &json::is_array)) {
        for (const json& item : *value) {
            const auto n = asInt(item);
            if (!n) {
                fault(std::string("field \"") + key +
                      "\" holds an entry that is not an integer of an int's range");
            }
            // An unusable entry becomes 0 rather than being dropped, keeping the list's length and
            // order.
            out.push_back(n.value_or(0));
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
    // Static because a reference to it is returned and must outlive the call. It is a null value,
    // which iterates as empty. The child's type isn't checked here, only its presence.
    static const json none;
    if (!has(key)) {
        fault(std::string("missing field \"") + key + "\"");
        return none;
    }
    return entry_[key];
}

// Loads directly, without the sprite library's cache. The sprite is returned even when loading
// failed, so callers must test it before use.
engine::Sprite readArtFile(const std::filesystem::path& path, const std::string& kind,
                           ContentErrors& errors) {
    std::string problem;
    engine::Sprite sprite = engine::Sprite::fromSvgFile(path, &problem);
    if (!sprite) {
        errors.add(path.string(), kind, problem);
    }
    return sprite;
}

std::string contentFileName(const std::filesystem::path& path) {
    return path.filename().string();
}

namespace {

/// Where the token that ends just before `end` starts: a bracket, colon or comma, a string, or a
/// number or literal.
std::size_t tokenStart(std::string_view text, std::size_t end) {
    if (end == 0 || end > text.size()) {
        return std::min(end, text.size());
    }
    std::size_t start = end - 1;
    if (text[start] == '"') {
        // Back to the opening quote: one not escaped by an odd run of backslashes.
        while (start > 0) {
            --start;
            std::size_t slashes = 0;
            // Bounding the count by `start` keeps the index from running below 0. In "a\"b" the
            // inner quote has one backslash before it, an odd run, so the scan goes on to the
            // first quote; two backslashes would escape each other and leave the quote real.
            while (slashes < start && text[start - 1 - slashes] == '\\') {
                ++slashes;
            }
            if (text[start] == '"' && slashes % 2 == 0) {
                break;
            }
        }
    } else if (std::string_view("{}[]:,").find(text[start]) == std::string_view::npos) {
        auto inLiteral = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        };
        // Walks back over a number or word: for `12 34` with `end` 5 it stops at 3, the start of
        // 34.
        while (start > 0 && inLiteral(text[start - 1])) {
            --start;
        }
    }
    return start;
}

/// The DOM parser, keeping where the first syntax error is instead of throwing.
class PositionedParser : public nlohmann::detail::json_sax_dom_parser<json> {
public:
    // `false` turns the base parser's exceptions off. `text` is only viewed, so it must outlive
    // the parser.
    PositionedParser(json& result, std::string_view text) : json_sax_dom_parser(result, false), text_(text) {}

    // sax_parse takes the handler's type as a template parameter, so this overload hides the
    // base's without being virtual. Returning false ends the parse, leaving `offset` and `fault`
    // for the caller.
    bool parse_error(std::size_t position, const std::string& /*token*/,
                     const nlohmann::detail::exception& ex) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." keeps its
        // syntax error; "[json.exception.out_of_range.406] number overflow ..." keeps what follows the id.
        std::string what = ex.what();
        if (const auto syntax = what.find("syntax error"); syntax != std::string::npos) {
            what.erase(0, syntax);
        } else if (const auto id = what.find("] "); id != std::string::npos) {
            what.erase(0, id + 2);
        }
        // A bad token ("tru", a raw tab in a string) ends its message with "; last read: '...'", and the
        // position is just past the character that broke it; an unexpected token is whole, and the
        // position is just past it.
        if (const auto read = what.find("; last read: "); read != std::string::npos) {
            what.erase(read);
            // `[tru]` breaks at the closing bracket, the fifth byte read, so position 5 becomes
            // offset 4.
            offset = position > 0 ? position - 1 : 0;
        } else if (what.find("unexpected end of input") != std::string::npos) {
            // A NUL byte reads as the end, and the position is past it.
            offset = position > 0 && position <= text_.size() && text_[position - 1] == '\0' ? position - 1
                                                                                             : position;
        } else {
            offset = tokenStart(text_, position);
        }
        // After a value in an object or list a comma is as welcome as the closing bracket.
        for (const char* close : {"'}'", "']'"}) {
            const std::string expected = std::string("expected ") + close;
            if (what.size() >= expected.size() &&
                what.compare(what.size() - expected.size(), expected.size(), expected) == 0) {
                what.replace(what.size() - expected.size(), expected.size(),
                             "expected ',' or " + std::string(close));
            }
        }
        fault = what;
        return false;
    }

    std::size_t offset = 0; // where the fault is, in bytes from the file's start
    std::string fault;

private:
    std::string_view text_;
};

} // namespace

json readContentFile(const std::filesystem::path& path, ContentErrors& errors) {
    // The parser recurses once per nesting level: a file nested thousands deep would overflow the
    // stack, so depth (and size) are checked before it runs.
    constexpr engine::JsonLimits limits{.maxBytes = 16 * 1024 * 1024, .maxDepth = 64};
    const std::string name = contentFileName(path);
    std::string text, problem;
    // The read enforces the byte limit, so a failure of the next check can be reported as a matter
    // of depth alone.
    if (!engine::readRegularFile(path, limits.maxBytes, text, problem)) {
        errors.add(name, "file", problem);
        return nullptr;
    }
    if (!engine::withinJsonLimits(text, limits)) {
        errors.add(name, "file",
                   "nests lists and objects deeper than " + std::to_string(limits.maxDepth) + " levels");
        return nullptr;
    }
    json parsed;
    PositionedParser parser(parsed, text);
    // On failure `parsed` may be partly filled, so it is dropped and a null value returned.
    if (!json::sax_parse(text, &parser)) {
        errors.addAt(name, text, parser.offset, parser.fault);
        return nullptr;
    }
    if (!parsed.is_object()) {
        errors.add(name, "file", "is not a JSON object");
        return nullptr;
    }
    return parsed;
}

// Failed loads are cached as well: a bad name yields an empty sprite each time, without another
// read, and keeps its problem text for check().
engine::Sprite SpriteLibrary::get(const std::string& name) {
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        // The file system refuses some names (too long, a symlink loop): that is a fault of the
        // sprite, reported by check(), never an exception.
        Loaded entry;
        entry.sprite = engine::Sprite::fromSvgFile(artDir_ / (name + ".svg"), &entry.problem);
        it = loaded_.emplace(name, std::move(entry)).first;
    }
    return it->second.sprite;
}

std::string SpriteLibrary::nameOf(const engine::Sprite& sprite) const {
    // Returns early so that an empty sprite is never matched against an entry that failed to load.
    if (!sprite) {
        return {};
    }
    for (const auto& [name, entry] : loaded_) {
        if (entry.sprite.source() == sprite.source()) {
            return name;
        }
    }
    return {};
}

// Covers only names already requested through get(), so call it after the content has asked for
// its sprites. Each call adds the faults again.
void SpriteLibrary::check(ContentErrors& errors) const {
    for (const auto& [name, entry] : loaded_) {
        if (!entry.sprite) {
            errors.add((artDir_ / (name + ".svg")).string(), "sprite \"" + name + "\"", entry.problem);
        }
    }
}

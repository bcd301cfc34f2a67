#pragma once

#include "engine/core/math.h"
#include "shared/ContentErrors.h"

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

/// What the schema says of one field.
struct FieldDoc {
    std::string key, kind, range, fallback, meaning;
};

/// One table as the schema document shows it.
struct SchemaSection {
    std::string name;
    std::vector<FieldDoc> fields;
};

/// How the faults of a part of an entry name it: "piece 3 path", or "shadow" in a file's top level.
std::string partName(const EntryReader& owner, const std::string& part);

/// The schema's text of a number, a vector, a flag or a text as the content writes it.
std::string schemaValue(double value);
std::string schemaValue(int value);
std::string schemaValue(engine::Vec3 value);
std::string schemaValue(bool value);
std::string schemaValue(const std::string& value);
/// A Markdown table of the fields: key, kind, range, default and meaning.
std::string schemaTable(const std::vector<FieldDoc>& fields);

/// The fields of one kind of content entry, each written once: its key, the member of `T` it fills,
/// its range and its default (the member's initial value, for a field that may be left out). The loader
/// reads entries with it, the range checks included, and the schema document lists it.
template <class T> class FieldTable {
public:
    /// Whether an entry must give the field; one left out keeps the member's initial value.
    enum Need { Required, Optional };

    /// `name` is how the schema document refers to the table ("roads.json piece").
    explicit FieldTable(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<FieldDoc>& fields() const { return docs_; }
    SchemaSection section() const { return {name_, docs_}; }

    /// Fills `out` from the entry; a fault for each field missing, mistyped or out of range.
    void read(EntryReader& entry, T& out) const {
        for (const auto& read : reads_) {
            read(entry, out);
        }
    }
    T read(EntryReader& entry) const {
        T out;
        read(entry, out);
        return out;
    }

    FieldTable& number(const char* key, float T::*member, float min, float max, const char* meaning,
                       Need need = Required) {
        return add(
            {key, "number", schemaValue(min) + " to " + schemaValue(max), fallback(member, need), meaning},
            need, [=](EntryReader& r, T& out) { out.*member = r.number(key, out.*member, min, max); });
    }
    /// A number of any size a float holds (an angle, an offset).
    FieldTable& number(const char* key, float T::*member, const char* meaning, Need need = Required) {
        return add({key, "number", "", fallback(member, need), meaning}, need,
                   [=](EntryReader& r, T& out) { out.*member = r.number(key, out.*member); });
    }
    FieldTable& integer(const char* key, int T::*member, int min, int max, const char* meaning,
                        Need need = Required) {
        return add(
            {key, "integer", schemaValue(min) + " to " + schemaValue(max), fallback(member, need), meaning},
            need, [=](EntryReader& r, T& out) { out.*member = r.integer(key, out.*member, min, max); });
    }
    /// An integer of any size an int holds (a drawing order).
    FieldTable& integer(const char* key, int T::*member, const char* meaning, Need need = Required) {
        return add({key, "integer", "", fallback(member, need), meaning}, need,
                   [=](EntryReader& r, T& out) { out.*member = r.integer(key, out.*member); });
    }
    FieldTable& boolean(const char* key, bool T::*member, const char* meaning, Need need = Required) {
        return add({key, "true or false", "", fallback(member, need), meaning}, need,
                   [=](EntryReader& r, T& out) { out.*member = r.boolean(key, out.*member); });
    }
    FieldTable& text(const char* key, std::string T::*member, const char* meaning, Need need = Required) {
        return add({key, "text", "", fallback(member, need), meaning}, need,
                   [=](EntryReader& r, T& out) { out.*member = r.text(key); });
    }
    /// A "#rrggbb" colour as 0xrrggbb.
    FieldTable& colour(const char* key, unsigned T::*member, const char* meaning, Need need = Required) {
        return add({key, "colour \"#rrggbb\"", "", need == Required ? "required" : "", meaning}, need,
                   [=](EntryReader& r, T& out) { out.*member = r.rgb(key, out.*member); });
    }
    /// A position or offset `[x, y]` or `[x, y, z]`, each coordinate from -`limit` to `limit`.
    FieldTable& position(const char* key, engine::Vec3 T::*member, const char* meaning, Need need = Required,
                         float limit = EntryReader::kMaxCoordinate) {
        return add({key, "vector", schemaValue(-limit) + " to " + schemaValue(limit), fallback(member, need),
                    meaning},
                   need, [=](EntryReader& r, T& out) { out.*member = r.vec3(key, limit); });
    }
    /// A width and height `[w, h]`, each from `min` to `max`.
    FieldTable& size(const char* key, engine::Vec3 T::*member, float min, float max, const char* meaning,
                     Need need = Required) {
        return add(
            {key, "vector", schemaValue(min) + " to " + schemaValue(max), fallback(member, need), meaning},
            need, [=](EntryReader& r, T& out) { out.*member = r.size(key, min, max); });
    }
    FieldTable& positions(const char* key, std::vector<engine::Vec3> T::*member, const char* meaning,
                          Need need = Required) {
        return add(
            {key, "list of vectors",
             schemaValue(-EntryReader::kMaxCoordinate) + " to " + schemaValue(EntryReader::kMaxCoordinate),
             need == Required ? "required" : "[]", meaning},
            need, [=](EntryReader& r, T& out) { out.*member = r.vec3List(key); });
    }
    /// A list of integers, each from `min` to `max`.
    FieldTable& integers(const char* key, std::vector<int> T::*member, int min, int max, const char* meaning,
                         Need need = Required) {
        return add({key, "list of integers", schemaValue(min) + " to " + schemaValue(max),
                    need == Required ? "required" : "[]", meaning},
                   need, [=](EntryReader& r, T& out) {
                       out.*member = r.intList(key);
                       for (const int value : out.*member) {
                           r.inRange(key, value, min, max);
                       }
                   });
    }
    FieldTable& integers(const char* key, std::vector<int> T::*member, const char* meaning,
                         Need need = Required) {
        return add({key, "list of integers", "", need == Required ? "required" : "[]", meaning}, need,
                   [=](EntryReader& r, T& out) { out.*member = r.intList(key); });
    }
    FieldTable& texts(const char* key, std::vector<std::string> T::*member, const char* meaning,
                      Need need = Required) {
        return add({key, "list of texts", "", need == Required ? "required" : "[]", meaning}, need,
                   [=](EntryReader& r, T& out) { out.*member = r.textList(key); });
    }
    /// An object read with its own table; its faults name the entry followed by `key`.
    template <class U>
    FieldTable& object(const char* key, U T::*member, const FieldTable<U>& table, const char* meaning,
                       Need need = Required) {
        return add({key, "object: " + table.name(), "", need == Required ? "required" : "", meaning}, need,
                   [=, &table](EntryReader& r, T& out) {
                       EntryReader part(r.child(key), r.file(), partName(r, key), r.errors());
                       table.read(part, out.*member);
                   });
    }
    /// A list of objects read with their own table; entry k is named "<owner> `item` k" (or "`item` k"
    /// in a file's top level).
    template <class U>
    FieldTable& list(const char* key, std::vector<U> T::*member, const FieldTable<U>& table, const char* item,
                     const char* meaning, Need need = Required) {
        return add({key, "list of " + table.name(), "", need == Required ? "required" : "[]", meaning}, need,
                   [=, &table](EntryReader& r, T& out) {
                       const nlohmann::json& items = r.child(key); // a fault when missing
                       if (!items.is_array()) {
                           if (!items.is_null()) {
                               r.fault(std::string("field \"") + key + "\" is not a list");
                           }
                           return;
                       }
                       for (std::size_t k = 0; k < items.size(); ++k) {
                           EntryReader entry(items[k], r.file(),
                                             partName(r, item + (" " + std::to_string(k))), r.errors());
                           if (table.checksIndex()) {
                               entry.checkIndex(k);
                           }
                           (out.*member).push_back(table.read(entry));
                       }
                   });
    }
    /// The fields of `table`, given in this entry's own object, filling `member`.
    template <class U> FieldTable& inlined(U T::*member, const FieldTable<U>& table) {
        docs_.insert(docs_.end(), table.fields().begin(), table.fields().end());
        reads_.push_back([member, &table](EntryReader& r, T& out) { table.read(r, out.*member); });
        return *this;
    }
    /// An "index" that, where given, must be the entry's position in its list.
    FieldTable& listIndex() {
        checksIndex_ = true;
        docs_.push_back(
            {"index", "integer", "", "its position", "the entry's position in its list (0, 1, ...)"});
        reads_.push_back([](EntryReader&, T&) {});
        return *this;
    }
    bool checksIndex() const { return checksIndex_; }
    /// A field whose reading or check a row cannot say (`doc` says what it is).
    FieldTable& custom(FieldDoc doc, std::function<void(EntryReader&, T&)> read) {
        docs_.push_back(std::move(doc));
        reads_.push_back(std::move(read));
        return *this;
    }
    /// Drawing, design or checking data the game does not read; listed so that the schema is whole.
    FieldTable& unread(const char* key, const char* kind, const char* meaning) {
        docs_.push_back({key, kind, "", "not read by the game", meaning});
        return *this;
    }

private:
    template <class M> static std::string fallback(M T::*member, Need need) {
        if (need == Required) {
            return "required";
        }
        const T initial{};
        return schemaValue(initial.*member);
    }

    FieldTable& add(FieldDoc doc, Need need, std::function<void(EntryReader&, T&)> read) {
        docs_.push_back(std::move(doc));
        if (need == Optional) {
            const std::string key = docs_.back().key;
            reads_.push_back([key, read = std::move(read)](EntryReader& r, T& out) {
                if (r.has(key.c_str())) {
                    read(r, out);
                }
            });
        } else {
            reads_.push_back(std::move(read));
        }
        return *this;
    }

    std::string name_;
    bool checksIndex_ = false;
    std::vector<FieldDoc> docs_;
    std::vector<std::function<void(EntryReader&, T&)>> reads_;
};

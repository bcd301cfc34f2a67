/*
 * Turns field values and entry names into text for faults and the schema document. FieldTable
 * calls the overloads for its ranges and defaults, and schemaTable joins the resulting rows.
 */
#include "shared/ContentFields.h"

// A reader named "file" stands for the top level, so its parts go without a prefix.
std::string partName(const EntryReader& owner, const std::string& part) {
    return owner.name() == "file" ? part : owner.name() + " " + part;
}

std::string schemaValue(double value) {
    return shortNumber(value);
}

std::string schemaValue(int value) {
    return std::to_string(value);
}

// A zero z is left out: (1.5, 2, 0) gives "[1.5, 2]", (1, 2, 3) gives "[1, 2, 3]".
std::string schemaValue(engine::Vec3 value) {
    return "[" + shortNumber(value.x) + ", " + shortNumber(value.y) +
           (value.z == 0 ? "" : ", " + shortNumber(value.z)) + "]";
}

std::string schemaValue(bool value) {
    return value ? "true" : "false";
}

std::string schemaValue(const std::string& value) {
    return "\"" + value + "\"";
}

std::string schemaTable(const std::vector<FieldDoc>& fields) {
    std::string out = "| field | kind | range | default | meaning |\n|---|---|---|---|---|\n";
    for (const FieldDoc& field : fields) {
        out += "| `" + field.key + "` | " + field.kind + " | " + field.range + " | " + field.fallback +
               " | " + field.meaning + " |\n";
    }
    return out;
}

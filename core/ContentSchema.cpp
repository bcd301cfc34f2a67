/*
 * Collects the field tables of the content classes and writes them into the marked blocks of a
 * document. Text outside the blocks is copied unchanged, and mismatches between blocks and tables
 * are added to the caller's fault list instead of stopping the work.
 */
#include "core/ContentSchema.h"

#include "garage/CarCatalogue.h"
#include "level/content/CityContent.h"
#include "level/content/PointContent.h"
#include "level/content/RoadContent.h"
#include "text/LangMgr.h"
#include "traffic/content/CrossingContent.h"
#include "traffic/content/TrafficCarContent.h"

#include <set>

namespace {

constexpr const char* kBlockStart = "<!-- fields ";
constexpr const char* kBlockEnd = "<!-- end fields -->";

} // namespace

std::vector<SchemaSection> contentSchema() {
    std::vector<SchemaSection> out;
    for (auto&& file :
         {RoadContent::schema(), PointContent::schema(), CityContent::schema(), TrafficCarContent::schema(),
          CrossingContent::schema(), CarCatalogue::schema(), LangMgr::schema()}) {
        out.insert(out.end(), file.begin(), file.end());
    }
    return out;
}

std::string withFieldTables(const std::string& doc, std::vector<std::string>& faults) {
    const std::vector<SchemaSection> sections = contentSchema();
    std::set<std::string> shown;
    std::string out;
    std::size_t at = 0;
    // On each pass, everything before `at` has already been copied to `out`.
    while (true) {
        const std::size_t start = doc.find(kBlockStart, at);
        if (start == std::string::npos) {
            out += doc.substr(at);
            break;
        }
        const std::size_t nameEnd = doc.find(" -->\n", start);
        // A missing name end is passed on as npos, so the one test below covers both an unclosed
        // start mark and a missing end mark. The rest is then copied as it is and later blocks
        // aren't read, so their tables are reported as not shown too.
        const std::size_t end = nameEnd == std::string::npos ? nameEnd : doc.find(kBlockEnd, nameEnd);
        if (end == std::string::npos) {
            faults.push_back("a block from byte " + std::to_string(start) + " has no \"" + kBlockEnd + "\"");
            out += doc.substr(at);
            break;
        }
        const std::string name = doc.substr(start + std::string(kBlockStart).size(),
                                            nameEnd - start - std::string(kBlockStart).size());
        // The 5 is the length of " -->\n", so the start mark is kept together with its line break.
        out += doc.substr(at, nameEnd + 5 - at);
        const SchemaSection* section = nullptr;
        for (const SchemaSection& s : sections) {
            section = s.name == name ? &s : section;
        }
        if (section) {
            out += schemaTable(section->fields);
            shown.insert(name);
        } else {
            faults.push_back("the block \"" + name + "\" names no field table");
            // An unknown block keeps its old contents.
            out += doc.substr(nameEnd + 5, end - nameEnd - 5);
        }
        // Continues at the end mark, not after it, so the mark is copied with the text that
        // follows.
        at = end;
    }
    for (const SchemaSection& s : sections) {
        if (shown.count(s.name) == 0) {
            faults.push_back("no block \"" + std::string(kBlockStart) + s.name + " -->\" shows the table " +
                             s.name);
        }
    }
    return out;
}

// docs/content-schema.md shows the loaders' own field tables: a field added, dropped or changed in a
// table and not in the document (`make content-schema` fills it) fails here.
#include "core/ContentSchema.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(ContentSchema, TheDocumentShowsEveryFieldTableAsItIs) {
    std::ifstream in(std::filesystem::path(CURBSIDE_SOURCE_DIR) / "docs" / "content-schema.md");
    ASSERT_TRUE(in);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> faults;
    const std::string filled = withFieldTables(doc, faults);
    // Faults found while filling are reported without ending the test, so the comparison below
    // still runs.
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
    if (filled != doc) {
        std::istringstream want(filled), have(doc);
        std::string wanted, had;
        int line = 0;
        while (std::getline(want, wanted) && std::getline(have, had) && wanted == had) {
            ++line;
        }
        ADD_FAILURE() << "docs/content-schema.md differs from the field tables at line " << line + 1
                      << ":\n  " << had << "\nshould be\n  " << wanted
                      << "\n(make content-schema fills them in)";
    }
}

TEST(ContentSchema, EveryContentFileHasItsTables) {
    std::set<std::string> files;
    for (const SchemaSection& section : contentSchema()) {
        // The file name is the part before the first space; without a space, find gives npos and
        // the whole name is kept. Several sections of one file fall together in the set.
        files.insert(section.name.substr(0, section.name.find(' ')));
        EXPECT_FALSE(section.fields.empty()) << section.name;
    }
    // Goes from the directory to the tables only: an entry without a section fails, a section
    // whose file does not exist goes unnoticed here.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(CURBSIDE_SOURCE_DIR) / "content")) {
        EXPECT_EQ(files.count(entry.path().filename().string()), 1u)
            << entry.path().filename() << " has no field table";
    }
}

} // namespace

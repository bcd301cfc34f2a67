// docs/content-schema.md shows the loaders' own field tables: a field added, dropped or changed in a
// table and not in the document (`make content-schema` fills it) fails here.
#include "core/ContentSchema.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace {

TEST(ContentSchema, TheDocumentShowsEveryFieldTableAsItIs) {
    std::ifstream in(std::filesystem::path(CURBSIDE_SOURCE_DIR) / "docs" / "content-schema.md");
    ASSERT_TRUE(in);
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> faults;
    const std::string filled = withFieldTables(doc, faults);
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
    EXPECT_EQ(filled, doc) << "docs/content-schema.md differs from the field tables: run make content-schema";
}

TEST(ContentSchema, EveryContentFileHasItsTables) {
    std::set<std::string> files;
    for (const SchemaSection& section : contentSchema()) {
        files.insert(section.name.substr(0, section.name.find(' ')));
        EXPECT_FALSE(section.fields.empty()) << section.name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(CURBSIDE_SOURCE_DIR) / "content")) {
        EXPECT_EQ(files.count(entry.path().filename().string()), 1u) << entry.path().filename() << " has no field table";
    }
}

} // namespace

// Rewrites the field tables of the content schema document from the loaders' tables:
//   curbside-content-schema docs/content-schema.md
#include "core/ContentSchema.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: curbside-content-schema DOC.md\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "curbside-content-schema: cannot read %s\n", argv[1]);
        return 1;
    }
    // The whole text is held in memory because the same path is truncated when the result is
    // written back.
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> faults;
    const std::string filled = withFieldTables(doc, faults);
    for (const std::string& fault : faults) {
        std::fprintf(stderr, "%s: %s\n", argv[1], fault.c_str());
    }
    // A document whose tables already match is left untouched, so a repeat run does not change its
    // modification time.
    if (filled != doc) {
        std::ofstream(argv[1], std::ios::trunc) << filled;
    }
    // Faults do not hold back the rewrite above; they only turn the exit status to 1.
    return faults.empty() ? 0 : 1;
}

// The game's SVG reader refuses what its art never holds (entity declarations, huge sizes, huge files)
// before librsvg expands it, and says why.
#include "engine/render/sprite.h"
#include "tests/engine/store/temp_dir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

// The size text is pasted into the root element as its attributes, so passing "" gives a document
// with no width or height. The default body draws one small square.
std::string svg(const std::string& size, const std::string& body = "<rect width='4' height='4'/>") {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + size + ">" + body + "</svg>";
}

TEST(SvgBounds, RefusesWhatTheArtNeverHoldsAndSaysWhy) {
    // One entity of 5 KB referenced 5 000 times: 25 MB once expanded.
    std::string laughs = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a '" + std::string(5000, 'x') + "'>]>";
    std::string uses;
    for (int i = 0; i < 5000; ++i) {
        uses += "&a;";
    }
    laughs += svg("width='8' height='8'", "<text>" + uses + "</text>");
    struct Case {
        const char* what;
        std::string text;
        std::string problem; // empty: a sprite
    };
    const Case cases[] = {
        {"plain art", svg("width='8' height='6'"), ""},
        {"an entity expanded thousands of times", laughs, "declares a document type or entities"},
        {"an entity without a document type", "<!ENTITY a 'x'>" + svg("width='8' height='8'"),
         "declares a document type or entities"},
        {"an external document type",
         "<!DOCTYPE svg SYSTEM 'http://example.invalid/svg.dtd'>" + svg("width='8' height='8'"),
         "declares a document type or entities"},
        {"no size", svg(""), "needs a width and height of 1 to 16384 pixels"},
        {"zero width", svg("width='0' height='8'"), "needs a width and height of 1 to 16384 pixels"},
        {"negative height", svg("width='8' height='-8'"), "needs a width and height"},
        // Found by the svg fuzz target: a fiftieth of a pixel was taken, and stretched fifty times.
        {"a fiftieth of a pixel tall", svg("width='1' height='.0200'"), "needs a width and height"},
        {"a billion pixels wide", svg("width='1000000000' height='8'"), "needs a width and height"},
        {"larger than a megabyte", svg("width='8' height='8'", "<!--" + std::string(1 << 20, ' ') + "-->"),
         "is larger than 1048576 bytes"},
        {"not SVG", "a taxi", "is not SVG"},
        // librsvg inflates gzip itself: a few hundred bytes can hold gigabytes of entity expansions.
        {"gzip-compressed art (plain art inside)",
         std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\x29\x2e\x4b\x57\xa8\xc8\xcd\xc9\x2b\xb6"
                     "\x55\xcf\x28\x29\x29\xb0\xd2\xd7\x2f\x2f\x2f\xd7\x2b\x37\xd6\xcb\x2f\x4a\xd7\x37\x32"
                     "\x30\x30\xd0\x07\xaa\x50\x57\x28\xcf\x4c\x29\xc9\xb0\x55\xb7\x50\x57\xc8\x48\xcd\x4c"
                     "\xcf\x28\x01\x31\xf5\xed\x00\x7a\x7a\x40\x5b\x3e\x00\x00\x00",
                     78),
         "is gzip-compressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problem;
        const auto began = std::chrono::steady_clock::now();
        const engine::Sprite sprite = engine::Sprite::fromSvgData(c.text, &problem);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
        EXPECT_EQ(sprite.valid(), c.problem.empty()) << problem;
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
}

TEST(SvgBounds, AFifoInPlaceOfArtIsRefusedAtOnce) {
    engine::test::TempDir dir;
    const auto fifo = dir.path() / "art.svg";
    // A plain open of a FIFO for reading blocks until someone opens it for writing, which nobody
    // does here. A reader that did not look at the file type first would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string problem;
    EXPECT_FALSE(engine::Sprite::fromSvgFile(fifo, &problem));
    EXPECT_EQ(problem, "is not a regular file");
}

} // namespace

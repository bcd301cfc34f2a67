// Reading outside files never blocks or throws, whatever stands under the name; writing says when the
// bytes did not arrive.
#include "engine/core/file_io.h"
#include "tests/engine/store/temp_dir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using engine::test::TempDir;

TEST(ReadRegularFile, RefusesWhatIsNotASmallRegularFileWithAReason) {
    TempDir dir;
    const auto at = [&](const std::string& name) { return dir.path() / name; };
    std::ofstream(at("small")) << "hello";
    std::ofstream(at("big")) << std::string(2000, 'x');
    std::filesystem::create_directory(at("folder"));
    // Opening a fifo for reading normally waits for a writer, and none ever comes here; the time
    // limit below catches that.
    ASSERT_EQ(mkfifo(at("fifo").c_str(), 0644), 0);
    // The two links point at each other, so resolving either one never reaches a file.
    std::filesystem::create_symlink(at("loop-b"), at("loop-a"));
    std::filesystem::create_symlink(at("loop-a"), at("loop-b"));
    std::filesystem::create_symlink(at("small"), at("link"));

    struct Case {
        std::filesystem::path path;
        bool ok;
        std::string text; // the contents, or the start of the reason
    };
    // The limit passed below is 1000 bytes, so the 2000-byte file is refused. /dev/zero never
    // ends, so it has to be refused by its type. The last two entries exceed the usual Linux
    // limits of 255 bytes for one name and 4096 for a whole path.
    const Case cases[] = {
        {at("small"), true, "hello"},
        {at("link"), true, "hello"},
        {at("missing"), false, "cannot be opened: No such file or directory"},
        {at("big"), false, "is larger than 1000 bytes"},
        {at("folder"), false, "is not a regular file"},
        {at("fifo"), false, "is not a regular file"},
        {"/dev/zero", false, "is not a regular file"},
        {at("loop-a"), false, "cannot be opened: Too many levels of symbolic links"},
        {at(std::string(300, 'n')), false, "cannot be opened: File name too long"},
        {dir.path() / std::string(5000, 'd') / "x", false, "cannot be opened: File name too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string().substr(0, 120));
        // Starts with old content to show that a failed read empties the output.
        std::string out = "stale", error;
        const auto began = std::chrono::steady_clock::now();
        const bool ok = engine::readRegularFile(c.path, 1000, out, error);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2)) << "it blocked";
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.text);
        } else {
            EXPECT_EQ(out, "");
            // A search that may match only at position 0, in other words a prefix test.
            EXPECT_EQ(error.rfind(c.text, 0), 0u) << error;
        }
    }
}

TEST(WriteWholeFile, SaysWhenTheBytesDidNotArrive) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(engine::writeWholeFile(dir.path() / "out", "first, longer", error)) << error;
    // Shorter than the first text on purpose: without truncation the file would read "second
    // longer".
    ASSERT_TRUE(engine::writeWholeFile(dir.path() / "out", "second", error)) << error;
    std::ifstream in(dir.path() / "out");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second") << "replaced, not overwritten";

    // This device can be opened but fails each write for lack of space. Five bytes fit in a stream
    // buffer, so the failure may surface only when the buffer is flushed, and that result has to
    // be checked too.
    EXPECT_FALSE(engine::writeWholeFile("/dev/full", "bytes", error));
    EXPECT_EQ(error, "No space left on device");
    EXPECT_FALSE(engine::writeWholeFile(dir.path() / "no" / "such" / "dir", "bytes", error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_FALSE(engine::writeWholeFile(dir.path(), "bytes", error));
    EXPECT_EQ(error, "Is a directory");
}

} // namespace

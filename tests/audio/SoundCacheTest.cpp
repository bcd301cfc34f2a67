/*
 * Checks that a sound cache file gives back the clips written to it, and that a damaged or stale
 * file, or one asked for other clips, is refused as a whole. The tests write with
 * SoundCache::write, then read the file as it is or after altering its bytes. The last test goes
 * through SoundLibrary::loadOrRender, which takes a cache under the current recipes key and
 * renders and rewrites one under another key.
 */
#include "audio/SoundCache.h"

#include "audio/SoundLibrary.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

engine::ClipPtr clip(std::string name, int channels, std::vector<float> samples) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = std::move(name);
    c->channels = channels;
    c->samples = std::move(samples);
    return c;
}

class SoundCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the path, so tests of this fixture run in parallel
        // processes do not delete each other's files.
        dir_ = fs::temp_directory_path() /
               ("curbside_sound_cache_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        // SetUp leaves "sub" uncreated, so a successful write also shows that missing parent
        // directories are made.
        file_ = dir_ / "sub" / "sounds.bin";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The temporary stream closes at the end of the statement, so the content is flushed before
    // the next read.
    void overwrite(const std::string& content) const { std::ofstream(file_, std::ios::binary) << content; }

    fs::path dir_, file_;
    const std::vector<engine::ClipPtr> clips_{clip("Beep", 1, {0.0f, 0.5f, -0.25f, 1.0f}),
                                              clip("Music", 2, {0.1f, -0.1f, 0.2f, -0.2f, 0.0f, 0.0f})};
    const std::vector<std::string> names_{"Beep", "Music"};
};

TEST_F(SoundCacheTest, ReadsBackExactlyWhatWasWritten) {
    ASSERT_TRUE(SoundCache::write(file_, "recipes-1", clips_));
    const auto read = SoundCache::read(file_, "recipes-1", names_);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 2u);
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        EXPECT_EQ((*read)[i]->name, clips_[i]->name);
        EXPECT_EQ((*read)[i]->channels, clips_[i]->channels);
        EXPECT_EQ((*read)[i]->sampleRate, clips_[i]->sampleRate);
        EXPECT_EQ((*read)[i]->samples, clips_[i]->samples);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), fs::directory_iterator{}), 1)
        << "no temporary file is left behind";
}

TEST_F(SoundCacheTest, AnythingButAnIntactFileForTheseRecipesIsIgnored) {
    ASSERT_TRUE(SoundCache::write(file_, "recipes-1", clips_));
    const std::string good = bytes();
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
        std::string key = "recipes-1";
        std::vector<std::string> names = {"Beep", "Music"};
    };
    const Case cases[] = {
        {"other recipes", [](std::string s) { return s; }, "recipes-2"},
        {"other clips", [](std::string s) { return s; }, "recipes-1", {"Beep", "Horn"}},
        {"fewer clips asked for", [](std::string s) { return s; }, "recipes-1", {"Beep"}},
        {"empty file", [](std::string) { return std::string(); }},
        {"not a cache", [](std::string s) { return std::string(s.size(), 'x'); }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 5); }},
        {"cut in the samples", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"a byte more", [](std::string s) { return s + '\0'; }},
        {"a sample changed",
         [](std::string s) {
             // Flipping one bit twelve bytes before the end keeps the file's length, so only a
             // check of the content can notice it.
             s[s.size() - 12] ^= 0x01;
             return s;
         }},
        {"the checksum changed",
         [](std::string s) {
             s.back() ^= 0x40;
             return s;
         }},
        {"a sample count far beyond the file",
         [](std::string s) {
             // The first clip's sample count follows its name "Beep", sample rate and channels.
             const auto at = s.find("Beep") + 4 + 8;
             // In a little-endian count byte 5 weighs 2^40, so 0x7f there claims about 1.4e14
             // samples; read has to refuse that, not try to allocate it.
             s[at + 5] = '\x7f';
             return s;
         }},
    };
    for (const Case& c : cases) {
        // The damage functions take the string by value, so every case starts from the same good
        // bytes. The first three cases leave them alone and differ only in the key or names asked
        // for.
        overwrite(c.damage(good));
        EXPECT_FALSE(SoundCache::read(file_, c.key, c.names)) << c.what;
    }
    EXPECT_FALSE(SoundCache::read(dir_ / "missing.bin", "recipes-1", names_));
}

TEST_F(SoundCacheTest, OutOfRangeSamplesAreNotTrustedEvenWithAMatchingChecksum) {
    // The file comes from write itself, so its checksum fits and the sample of 2.0 is what read
    // refuses; the fixture's 1.0 is accepted.
    ASSERT_TRUE(SoundCache::write(file_, "recipes-1", {clip("Beep", 1, {0.0f, 2.0f}), clips_[1]}));
    EXPECT_FALSE(SoundCache::read(file_, "recipes-1", names_));
}

TEST_F(SoundCacheTest, UnwritablePlaceIsReported) {
    fs::create_directories(file_.parent_path());
    overwrite("");
    EXPECT_FALSE(SoundCache::write(file_ / "below-a-file.bin", "recipes-1", clips_));
}

TEST_F(SoundCacheTest, TheLibraryUsesAnIntactCacheAndRebuildsAStaleOne) {
    // A cache of these recipes is taken as it is: one-sample stand-ins come back.
    std::vector<engine::ClipPtr> standIns;
    for (const std::string& name : SoundLibrary::clipNames()) {
        standIns.push_back(clip(name, 1, {0.5f}));
    }
    ASSERT_TRUE(SoundCache::write(file_, SoundLibrary::recipesKey(), standIns));
    for (const auto& c : SoundLibrary::loadOrRender(file_)) {
        EXPECT_EQ(c->samples, std::vector<float>{0.5f}) << c->name;
    }
    // Rendered under other recipes: synthesised afresh and written over.
    ASSERT_TRUE(SoundCache::write(file_, "older recipes", standIns));
    const auto rendered = SoundLibrary::loadOrRender(file_);
    const SoundLibrary& library = SoundLibrary::get();
    ASSERT_EQ(rendered.size(), library.all().size());
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        EXPECT_EQ(rendered[i]->samples, library.all()[i]->samples) << rendered[i]->name;
    }
    // Reading the file directly shows that loadOrRender replaced it: under the old key this read
    // would fail.
    const auto reread = SoundCache::read(file_, SoundLibrary::recipesKey(), SoundLibrary::clipNames());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->at(0)->samples, rendered[0]->samples);
}

} // namespace

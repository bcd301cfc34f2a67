#pragma once

// The game's real content loaded once per test suite, with a fresh in-memory store for every test.

#include "core/GameManager.h"
#include "core/GameScene.h"
#include "engine/core/world.h"
#include "engine/store/pref_store.h"
#include "level/content/LevelContent.h"
#include "shared/ContentErrors.h"
#include "tests/engine/scoped_services.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace content_test {

/// The source tree, where content/ and assets/ are.
inline const std::filesystem::path kSourceRoot = std::filesystem::path(CURBSIDE_SOURCE_DIR);

class ContentFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        errors_ = std::make_unique<ContentErrors>();
        content_ = LevelContent::load(kSourceRoot, *errors_);
    }
    static void TearDownTestSuite() {
        content_.reset();
        errors_.reset();
    }
    /// Builds level `level` in `world` (made with the seed wanted) and runs its first frame.
    static GameManager& buildLevel(engine::World& world, int level) {
        engine::prefs().setInt("CurrentLevel", level);
        GameManager& manager = buildLevelScene(world, *content_);
        world.step(1.0f / 60.0f);
        return manager;
    }

    static inline std::unique_ptr<LevelContent> content_;
    static inline std::unique_ptr<ContentErrors> errors_;
    engine::test::ScopedServices services_;
};

} // namespace content_test

#pragma once

#include "core/GameSetup.h"
#include "level/content/LevelContent.h"
#include "shared/ContentErrors.h"

#include <filesystem>
#include <gtest/gtest.h>

/// A suite on the game's own data from the source tree, loaded once for the suite.
class ShippedGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ContentErrors errors;
        const auto root = std::filesystem::path(CURBSIDE_SOURCE_DIR);
        data_ = new GameData(GameData::load(root, errors));
        ASSERT_TRUE(errors.empty()) << errors.messages().front();
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    static const GameData& data() { return *data_; }

private:
    static inline GameData* data_ = nullptr;
};

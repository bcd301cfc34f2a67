/*
 * Checks the word lookup of the shared LangMgr object and the contents of its two tables; both
 * tests use the same instance, so init must cope with tables that are already filled.
 */
#include "text/LangMgr.h"

#include <gtest/gtest.h>

namespace {

// Case and spaces count: "LEVEL" and "LEVEL " are separate entries, while two trailing spaces
// match nothing. A miss gives an empty string.
TEST(LangMgr, LooksUpExactKeysInTheChineseTable) {
    LangMgr& words = LangMgr::Instance();
    words.init();
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"LEVEL", "关卡"},
        {"LEVEL ", "关卡 "},
        {" COMPLETE", " 完成"},
        {"NEXT CITY ON LEVEL ", "下一个城市 "},
        {"Professoinal", "专业"},
        {"CONTINUE", "继续"},
        {"LEVEL COMPLETED", "恭喜通关"},
        {"level", ""},
        {"Level", ""},
        {"LEVEL  ", ""},
        {"COMPLETE", ""},
        {"Professional", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(words.getWord(c.key), c.text) << "key '" << c.key << "'";
    }
}

TEST(LangMgr, TablesHoldExactlyTheListedEntries) {
    LangMgr& words = LangMgr::Instance();
    words.init();
    words.init(); // a second call changes nothing
    EXPECT_EQ(words.cn.size(), 20u);
    EXPECT_EQ(words.eng.size(), 19u);
    EXPECT_EQ(words.eng.count("CONTINUE"), 0u);
    EXPECT_EQ(words.eng.at("LEVEL COMPLETED"), "Level completed");
    // Every English key is also in the Chinese table, which has "CONTINUE" besides: 19 + 1 = 20.
    for (const auto& [key, text] : words.eng) {
        if (key != "LEVEL COMPLETED") {
            EXPECT_EQ(text, key);
        }
        EXPECT_EQ(words.cn.count(key), 1u) << key;
    }
    EXPECT_EQ(&LangMgr::Instance(), &words);
}

} // namespace

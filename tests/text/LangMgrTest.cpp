/*
 * Checks the word table: exact lookup, both languages, faults in a word file, the stored language
 * choice and filled-in texts. LangMgr is one shared instance, so what a test selects would carry
 * over to the next. Speaking guards against that by putting a store of its own in place, reading
 * the language from it and reading it again when the former store is back. Tests of the raw tables
 * use cn and eng directly, the others go through getWord.
 */
#include "text/LangMgr.h"

#include "engine/store/pref_store.h"
#include "shared/ContentErrors.h"
#include "tests/engine/scoped_services.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace {

const std::filesystem::path kWords = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "content" / "words.json";

/// The word table on a store of its own, in the language that store holds.
struct Speaking {
    // The order matters: the store must be in place before useStoredLanguage reads the choice from
    // it, and init must have filled the words before a test looks one up. With no argument the
    // store is empty, which selects Chinese.
    explicit Speaking(engine::PrefMap stored = {}) {
        services.emplace(std::move(stored));
        words.init();
        words.useStoredLanguage();
    }
    // Dropping the services first brings the former store back, so the second line reads the
    // language from that one and not from the store of this test.
    ~Speaking() {
        services.reset();
        words.useStoredLanguage();
    }
    // Optional so that the destructor can end it early, before the language is read again.
    std::optional<engine::test::ScopedServices> services;
    LangMgr& words = LangMgr::Instance();
};

TEST(LangMgr, LooksUpExactKeysInTheChineseTable) {
    Speaking s;
    struct Case {
        const char* key;
        const char* text;
    };
    // Keys match by case and by space: "LEVEL" and "LEVEL " are two entries, and two spaces match
    // neither. The odd spelling "Professoinal" is the real key, so the usual spelling finds
    // nothing. An unknown key gives an empty text, not the key itself.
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
        EXPECT_EQ(s.words.getWord(c.key), c.text) << "key '" << c.key << "'";
    }
    EXPECT_TRUE(s.words.chinese());
}

// The Chinese side of the first twenty keys, as the game has always shown them.
TEST(LangMgr, TheChineseTableKeepsItsTexts) {
    Speaking s;
    s.words.init(); // a second call changes nothing
    const std::pair<const char*, const char*> listed[] = {
        {"LEVEL", "关卡"},
        {"LEVEL ", "关卡 "},
        {" COMPLETE", " 完成"},
        {"NEXT CITY ON LEVEL 6", "下一个城市 6"},
        {"NEXT CITY ON LEVEL 13", "下一个城市 13"},
        {"NEXT CITY ON LEVEL 21", "下一个城市 21"},
        {"NEXT CITY ON LEVEL ", "下一个城市 "},
        {"NEW YORK CITY", "纽约"},
        {"Thanks", "谢谢"},
        {"Excellent", "优秀的"},
        {"Nice Driving", "好的驾驶员"},
        {"5 Star", "5星"},
        {"Professoinal", "专业"},
        {"Worth it", "值得的"},
        {"UNLOCK FOR CASH", "解锁的现金"},
        {"TAP TO CONTINUE", "点击屏幕继续"},
        {"TAP TO RESTART", "点击重新开始"},
        {"CONTINUE", "继续"},
        {"WATCH VIDEOS", "观看视频"},
        {"LEVEL COMPLETED", "恭喜通关"},
    };
    for (const auto& [key, text] : listed) {
        // Reads the table itself, and at() throws for an absent key, where getWord would give an
        // empty text.
        EXPECT_EQ(s.words.cn.at(key), text) << key;
    }
    EXPECT_EQ(s.words.eng.at("LEVEL COMPLETED"), "Level completed");
    EXPECT_EQ(&LangMgr::Instance(), &s.words);
}

// Nothing is left untranslated: every key of the shipped table has a Chinese and an English text.
TEST(LangMgr, EveryKeyHasBothLanguages) {
    Speaking s;
    ContentErrors errors;
    // Reads the shipped file on top of the filled table. Its keys are all known by then, yet that
    // must not count as a repeat; just a key twice within one file does.
    s.words.load(kWords, errors);
    // The message is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.messages().front();
    // Equal sizes, together with the check below that each Chinese key has an English one, mean
    // that both tables hold the same keys.
    EXPECT_EQ(s.words.cn.size(), s.words.eng.size());
    for (const auto& [key, text] : s.words.cn) {
        // Stops the test here, because at() below would throw for an absent key.
        ASSERT_EQ(s.words.eng.count(key), 1u) << key;
        EXPECT_FALSE(text.empty()) << key;
        EXPECT_FALSE(s.words.eng.at(key).empty()) << key;
    }
}

TEST(LangMgr, AWordFileWithoutAnEnglishTextOrWithAKeyTwiceIsAFault) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "curbside-words-test.json";
    // The stream is a temporary that ends with this statement, so the text is written and closed
    // before load opens the file.
    std::ofstream(file) << R"({"words": [{"key": "A", "cn": "甲", "eng": "A"}, {"key": "B", "cn": "乙"},
                                         {"key": "C", "cn": "丙", "eng": ""}, {"key": "A", "cn": "甲", "eng": "A"}]})";
    LangMgr::Instance().init(); // filled already: the faulty file fills nothing
    ContentErrors errors;
    LangMgr::Instance().load(file, errors);
    std::filesystem::remove(file);
    std::string all;
    for (const std::string& m : errors.messages()) {
        all += m + "\n";
    }
    // Words are numbered from zero: word 1 is "B", which has no English text at all. "C" has an
    // empty one, and the second "A" is a repeat. Word 0 is sound in itself and must not be named.
    EXPECT_NE(all.find("word 1"), std::string::npos) << all;
    EXPECT_NE(all.find("\"C\" needs both"), std::string::npos) << all;
    EXPECT_NE(all.find("\"A\" is listed twice"), std::string::npos) << all;
    EXPECT_EQ(all.find("word 0"), std::string::npos) << all;
}

TEST(LangMgr, TheStoredChoiceSelectsTheTable) {
    struct Case {
        engine::PrefMap stored;
        bool chinese;
        const char* level;
    };
    // Just a stored 1 selects English. No value, 0 and an unknown 7 all give Chinese.
    const Case cases[] = {{{}, true, "关卡"},
                          {{{LangMgr::kLanguageKey, 0}}, true, "关卡"},
                          {{{LangMgr::kLanguageKey, 1}}, false, "LEVEL "},
                          {{{LangMgr::kLanguageKey, 7}}, true, "关卡"}};
    for (const Case& c : cases) {
        // Made anew for each case, so the language is chosen again from that case's store.
        Speaking s(c.stored);
        EXPECT_EQ(s.words.chinese(), c.chinese);
        EXPECT_EQ(s.words.getWord("LEVEL"), c.level);
        EXPECT_EQ(s.words.getWord("level"), "");
    }
}

TEST(LangMgr, AChoiceFromOutsideIsStoredAtTheNextLoad) {
    Speaking s({{LangMgr::kLanguageKey, 0}});
    // The argument says whether to use Chinese. The false is held back until the next
    // useStoredLanguage, which writes it to the store as 1 and switches the table.
    s.words.storeAtNextLoad(false);
    EXPECT_TRUE(s.words.chinese()) << "not before the next load";
    s.words.useStoredLanguage();
    EXPECT_FALSE(s.words.chinese());
    EXPECT_EQ(engine::prefs().getInt(LangMgr::kLanguageKey), 1);
    // The settings' switch then wins again: the request is used once.
    engine::prefs().setInt(LangMgr::kLanguageKey, 0);
    s.words.useStoredLanguage();
    EXPECT_TRUE(s.words.chinese());
}

TEST(LangMgr, AFillTakesThePlaceOfTheBraces) {
    Speaking s({{LangMgr::kLanguageKey, 1}});
    EXPECT_EQ(s.words.getWord("TAKE ME TO {}", "library"), "To the library, please");
    // This text has no braces, so the fill is dropped and not appended.
    EXPECT_EQ(s.words.getWord("LEVEL", "9"), "LEVEL ");
    // Both objects share the one LangMgr, so from here on s speaks Chinese too. This one is
    // destroyed first, which brings back the store of s.
    Speaking zh;
    EXPECT_EQ(zh.words.getWord("TAKE ME TO {}", "图书馆"), "带我去 图书馆");
}

} // namespace

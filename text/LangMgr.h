#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

class ContentErrors;
struct SchemaSection;

/// A text as content gives it, in both languages.
struct Phrase {
    std::string cn, eng;
};

/// The interface word table: English keys to the text shown in the current language.
class LangMgr {
public:
    /// Stored key of the player's language: 0 (also when absent) Chinese, 1 English.
    static constexpr const char* kLanguageKey = "Language";

    /// The single word table, created empty on first use.
    static LangMgr& Instance();

    /// Fills both tables from content/words.json; runs once per process (later calls change nothing).
    void init();
    /// The text for `key` in the current language, or "" when the key is not in its table.
    std::string getWord(const std::string& key) const;
    /// `Instance().getWord(key)`, the tables filled first (`init()`) when they are empty.
    static std::string word(const std::string& key);
    /// The same, with the table text's "{}" replaced by `fill`.
    std::string getWord(const std::string& key, const std::string& fill) const;
    /// The form of a content text in the current language.
    const std::string& shown(const Phrase& phrase) const { return isCn ? phrase.cn : phrase.eng; }

    /// Whether the Chinese table is used.
    bool chinese() const { return isCn; }
    /// Follows the stored choice; the game calls it at every scene load.
    void useStoredLanguage();
    /// A choice made outside the game (the command line, the page's address): stored by the next
    /// `useStoredLanguage()`, as if made in the settings.
    void storeAtNextLoad(bool chinese) { pending = chinese ? 0 : 1; }

    /// Reads a word file, recording each fault (a key without both texts, a key listed twice), and
    /// fills both tables from it unless they are filled already.
    void load(const std::filesystem::path& file, ContentErrors& errors);

    /// The word file's field tables, for the schema document.
    static std::vector<SchemaSection> schema();

    std::map<std::string, std::string> cn;
    std::map<std::string, std::string> eng;

private:
    LangMgr() = default;
    bool isCn = true;
    int pending = -1; // the stored value a choice from outside asks for; -1: none
};

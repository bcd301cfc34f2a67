#pragma once

#include <map>
#include <string>

/// The interface word table: English keys to the text shown in the current language.
class LangMgr {
public:
    /// The single word table, created empty on first use.
    static LangMgr& Instance();

    /// Fills both tables; runs once per process (later calls change nothing).
    void init();
    /// The text for `key` in the current language, or "" when the key is not in its table.
    std::string getWord(const std::string& key) const;

    std::map<std::string, std::string> cn;
    std::map<std::string, std::string> eng;

private:
    LangMgr() = default;
    bool isCn = true;
};

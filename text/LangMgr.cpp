#include "text/LangMgr.h"

#include "engine/core/paths.h"
#include "engine/store/pref_store.h"
#include "shared/ContentErrors.h"

#include <set>

LangMgr& LangMgr::Instance() {
    static LangMgr _instance;
    return _instance;
}

void LangMgr::init() {
    if (!cn.empty()) {
        return;
    }
    ContentErrors errors;
    load(engine::contentDir() / "words.json", errors);
}

std::string LangMgr::getWord(const std::string& key) const {
    const auto& table = isCn ? cn : eng;
    const auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

std::string LangMgr::word(const std::string& key) {
    LangMgr& words = Instance();
    words.init();
    return words.getWord(key);
}

std::string LangMgr::getWord(const std::string& key, const std::string& fill) const {
    std::string text = getWord(key);
    if (const std::size_t at = text.find("{}"); at != std::string::npos) {
        text.replace(at, 2, fill);
    }
    return text;
}

void LangMgr::useStoredLanguage() {
    if (pending >= 0) {
        engine::prefs().setInt(kLanguageKey, pending);
        pending = -1;
    }
    isCn = engine::prefs().getInt(kLanguageKey) != 1;
}

void LangMgr::load(const std::filesystem::path& file, ContentErrors& errors) {
    const nlohmann::json words = readContentFile(file, errors);
    if (words.is_null()) {
        return;
    }
    const std::string name = contentFileName(file);
    EntryReader top(words, name, "file", errors);
    const nlohmann::json& list = top.child("words");
    if (!list.is_array()) {
        top.fault("\"words\" must be a list");
        return;
    }
    const bool fill = cn.empty();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EntryReader r(list[i], name, "word " + std::to_string(i), errors);
        const std::string key = r.text("key");
        const std::string chinese = r.text("cn"), english = r.text("eng");
        if (chinese.empty() || english.empty()) {
            r.fault("\"" + key + "\" needs both a Chinese (\"cn\") and an English (\"eng\") text");
        }
        if (!seen.insert(key).second) {
            r.fault("\"" + key + "\" is listed twice");
        } else if (fill) {
            cn.emplace(key, chinese);
            eng.emplace(key, english);
        }
    }
}

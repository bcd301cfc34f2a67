/*
 * Answers lookups of interface texts from two maps with the same keys, one per language. `word`
 * fills them through `init` when needed, while the `getWord` overloads only read what is there.
 * Field tables drive the parsing and also supply the schema sections. A language chosen from
 * outside waits in `pending` until `useStoredLanguage` stores it and sets `isCn`, which picks the
 * map.
 */
#include "text/LangMgr.h"

#include "engine/core/paths.h"
#include "engine/store/pref_store.h"
#include "shared/ContentErrors.h"
#include "shared/ContentFields.h"

#include <set>

namespace {

struct Word {
    std::string key, cn, eng;
};
struct WordFile {
    std::vector<Word> words;
};

const FieldTable<Word>& wordFields() {
    static const auto table =
        FieldTable<Word>("words.json word")
            .text("key", &Word::key,
                  "the English key the code asks for, blanks included: \"LEVEL\" and \"LEVEL \" are two keys")
            .text("cn", &Word::cn, "the Chinese text; \"{}\" stands for what the code fills in")
            .text("eng", &Word::eng, "the English text, written for players, not word for word");
    return table;
}

// Nests `wordFields()` as the element type of the list. "version" is declared for the schema but
// has no member to receive it.
const FieldTable<WordFile>& fileFields() {
    static const auto table =
        FieldTable<WordFile>("words.json")
            .unread("version", "integer", "format version, 1")
            .list("words", &WordFile::words, wordFields(), "word", "the interface's texts, each key once");
    return table;
}

} // namespace

std::vector<SchemaSection> LangMgr::schema() {
    return {fileFields().section(), wordFields().section()};
}

LangMgr& LangMgr::Instance() {
    static LangMgr _instance;
    return _instance;
}

void LangMgr::init() {
    // An empty `cn` means nothing is loaded yet, so a load that added no words is tried again on
    // the next call.
    if (!cn.empty()) {
        return;
    }
    // This list is dropped on return; a caller that wants the faults calls `load` with its own.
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
    // Only the first "{}" is replaced: "Level {}" with "3" gives "Level 3". A text without the
    // mark comes back unchanged.
    if (const std::size_t at = text.find("{}"); at != std::string::npos) {
        text.replace(at, 2, fill);
    }
    return text;
}

void LangMgr::useStoredLanguage() {
    // Written before the read below, so the choice takes effect in this same call, then cleared so
    // that later loads don't overwrite a newer setting.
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
    const WordFile written = fileFields().read(top);
    // Decided once before the loop: `cn` stops being empty after the first word, so testing it
    // there would keep only that word.
    const bool fill = cn.empty();
    std::set<std::string> seen;
    for (std::size_t i = 0; i < written.words.size(); ++i) {
        const Word& word = written.words[i];
        const std::string entry = "word " + std::to_string(i);
        if (word.cn.empty() || word.eng.empty()) {
            errors.add(name, entry,
                       "\"" + word.key + "\" needs both a Chinese (\"cn\") and an English (\"eng\") text");
        }
        // The first entry for a key wins. Repeats are reported even when the tables are already
        // full, since `seen` covers this file alone.
        if (!seen.insert(word.key).second) {
            errors.add(name, entry, "\"" + word.key + "\" is listed twice");
        } else if (fill) {
            cn.emplace(word.key, word.cn);
            eng.emplace(word.key, word.eng);
        }
    }
}

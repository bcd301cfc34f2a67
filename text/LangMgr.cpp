/*
 * Fills a Chinese and an English word map from one list and looks words up in the map that isCn
 * selects. Until init has run, every lookup gives an empty string.
 */
#include "text/LangMgr.h"

#include <utility>

LangMgr& LangMgr::Instance() {
    static LangMgr _instance;
    return _instance;
}

void LangMgr::init() {
    // A filled Chinese table marks both as done.
    if (!cn.empty()) {
        return;
    }
    // Keys match exactly, spaces included: "LEVEL" and "LEVEL " are separate entries.
    static const std::pair<const char*, const char*> kChinese[] = {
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
    for (const auto& [key, text] : kChinese) {
        cn.emplace(key, text);
        const std::string english = key;
        // This key goes into the Chinese table only.
        if (english == "CONTINUE") {
            continue;
        }
        // The English text is the key itself, except that "LEVEL COMPLETED" reads "Level
        // completed".
        eng.emplace(english, english == "LEVEL COMPLETED" ? "Level completed" : english);
    }
}

std::string LangMgr::getWord(const std::string& key) const {
    const auto& table = isCn ? cn : eng;
    // Uses find so that an unknown key adds no entry.
    const auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}

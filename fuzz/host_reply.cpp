// One host reply, delivered through the listener with a rewarded video pending. The reward runs once
// exactly when the reply is a close command (8 or 9) with "flag" "1" in an object of strings, and
// never otherwise; log lines stay clean.
#include "engine/core/world.h"
#include "engine/services/bounded_json.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "fuzz/log_check.h"
#include "platform/AdsManagerInfo.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

bool isRewardedClose(const std::string& text) {
    const auto reply = engine::parseBoundedJson(text);
    if (!reply.is_object()) {
        return false;
    }
    for (const auto& item : reply.items()) {
        if (!item.value().is_string()) {
            return false;
        }
    }
    const auto cmd = reply.find("cmd");
    const auto flag = reply.find("flag");
    return cmd != reply.end() && (*cmd == "8" || *cmd == "9") && flag != reply.end() && *flag == "1";
}

struct Bridge {
    Bridge() {
        fuzz::checkLogLines();
        auto scripted = std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Never);
        host = scripted.get();
        engine::installNativeHost(std::move(scripted));
        engine::installPrefs(engine::PrefStore::inMemory());
        world = std::make_unique<engine::World>();
        bridge = &world->createObject("AdsManager").addComponent<AdsManagerInfo>();
    }
    engine::ScriptedHost* host = nullptr;
    std::unique_ptr<engine::World> world;
    AdsManagerInfo* bridge = nullptr;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bridge setup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    int runs = 0;
    setup.bridge->PlayAdsVideo([&runs] { ++runs; });
    setup.host->inbox()->post(text);
    setup.world->step(engine::Time::kDefaultFixedDeltaTime);
    if (runs != (isRewardedClose(text) ? 1 : 0)) {
        std::abort();
    }
    setup.bridge->onRewardedSuccessful = nullptr;
    return 0;
}

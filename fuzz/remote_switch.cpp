// A remote switch body, as it arrives and also as the inner object of a well-formed body. No switch
// may be set unless the body turned adShow on first.
#include "engine/core/world.h"
#include "engine/services/scripted_host.h"
#include "engine/store/pref_store.h"
#include "fuzz/log_check.h"
#include "platform/AdsManagerInfo.h"
#include "platform/Const.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct Bridge {
    Bridge() {
        fuzz::checkLogLines();
        engine::installNativeHost(std::make_unique<engine::ScriptedHost>(engine::ScriptedHost::Reply::Never));
        engine::installPrefs(engine::PrefStore::inMemory());
        world = std::make_unique<engine::World>();
        bridge = &world->createObject("AdsManager").addComponent<AdsManagerInfo>();
    }
    std::unique_ptr<engine::World> world;
    AdsManagerInfo* bridge = nullptr;
};

void applyAndCheck(AdsManagerInfo& bridge, const std::string& body) {
    Const::adShow = Const::permanent_banner = Const::forceToExit = Const::autoVedio = false;
    bridge.applySwitches(body);
    if (!Const::adShow && (Const::permanent_banner || Const::forceToExit || Const::autoVedio)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bridge setup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    applyAndCheck(*setup.bridge, text);
    applyAndCheck(*setup.bridge,
                  nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return 0;
}

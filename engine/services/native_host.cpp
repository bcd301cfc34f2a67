/*
 * Owns the single process-wide host, created as a silent scripted host on first use if none was
 * installed.
 */
#include "engine/services/native_host.h"

#include "engine/services/scripted_host.h"

namespace engine {
namespace {

std::unique_ptr<NativeHost>& slot() {
    static std::unique_ptr<NativeHost> host;
    return host;
}

} // namespace

NativeHost& nativeHost() {
    if (!slot()) {
        slot() = std::make_unique<ScriptedHost>(ScriptedHost::Reply::Never);
    }
    return *slot();
}

std::unique_ptr<NativeHost> installNativeHost(std::unique_ptr<NativeHost> host) {
    // `host` now holds the previous one, null if the slot was empty.
    std::swap(slot(), host);
    return host;
}

} // namespace engine

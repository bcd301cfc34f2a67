#pragma once

#include "engine/services/host_inbox.h"

#include <memory>
#include <string_view>

namespace engine {

/// The native application the game runs in (adverts and the like). The game sends it JSON texts and
/// receives JSON texts back through the inbox it registered; replies may come from any thread.
class NativeHost {
public:
    virtual ~NativeHost() = default;
    /// Registers where the host's replies go; replaces an earlier inbox.
    virtual void setListener(std::shared_ptr<HostInbox> inbox) = 0;
    /// Hands one message text to the host.
    virtual void send(std::string_view message) = 0;
};

/// The process-wide host; a scripted host that never replies if none was installed.
NativeHost& nativeHost();
/// Makes `host` the process-wide host. Returns the previous one.
std::unique_ptr<NativeHost> installNativeHost(std::unique_ptr<NativeHost> host);

} // namespace engine

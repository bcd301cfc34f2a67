#pragma once

#include "engine/services/host_inbox.h"

#include <memory>
#include <string>

class AdsManagerInfo;

/// The listener registered with the native host. The host may post from its own thread; the bridge
/// calls `deliverPending` on the main loop, which hands each reply to `sendToVelm` in arrival order.
class ExActivityListener {
public:
    /// Listens for `bridge`, which owns this listener.
    explicit ExActivityListener(AdsManagerInfo& bridge) : bridge_(bridge) {}

    /// Where the host posts its replies.
    const std::shared_ptr<engine::HostInbox>& inbox() const { return inbox_; }
    /// One reply of the host: logged, then handed to the bridge.
    void sendToVelm(const std::string& ss);
    /// Handles every reply that arrived since the last call, oldest first.
    void deliverPending();

private:
    AdsManagerInfo& bridge_;
    std::shared_ptr<engine::HostInbox> inbox_ = std::make_shared<engine::HostInbox>();
};

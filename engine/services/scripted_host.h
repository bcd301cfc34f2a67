#pragma once

#include "engine/services/native_host.h"

#include <string>
#include <vector>

namespace engine {

/// A host without adverts, for tests and headless runs: it records what it was sent and answers a
/// show-video ("cmd" "6") or show-interstitial ("cmd" "7") request with the matching close reply.
class ScriptedHost : public NativeHost {
public:
    /// How a shown advert ends.
    enum class Reply {
        Rewarded,    ///< watched to the end: close reply with "flag" "1"
        ClosedEarly, ///< closed before the end: close reply with "flag" "0"
        Never,       ///< no reply at all
    };

    explicit ScriptedHost(Reply reply = Reply::Rewarded) : reply_(reply) {}

    void setListener(std::shared_ptr<HostInbox> inbox) override { inbox_ = std::move(inbox); }
    void send(std::string_view message) override;

    /// Changes how later adverts end.
    void setReply(Reply reply) { reply_ = reply; }
    /// Every message sent to the host so far, in order.
    const std::vector<std::string>& sent() const { return sent_; }
    /// The registered inbox, to post replies as the host would.
    const std::shared_ptr<HostInbox>& inbox() const { return inbox_; }

private:
    Reply reply_;
    std::shared_ptr<HostInbox> inbox_;
    std::vector<std::string> sent_;
};

/// Parses a --host-reply value ("rewarded", "closed", "never"); false if it is none of them.
bool parseScriptedReply(std::string_view text, ScriptedHost::Reply& out);

} // namespace engine

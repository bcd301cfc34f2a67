/*
 * Stands in for the native application by recording each message and, when set to reply, posting
 * the close reply from inside send. With Reply::Rewarded, "cmd" "6" is answered by "cmd" "8" with
 * "flag" "1".
 */
#include "engine/services/scripted_host.h"

#include <nlohmann/json.hpp>

namespace engine {

void ScriptedHost::send(std::string_view message) {
    // Recorded before any early return, so malformed and unanswered messages show up in sent() as
    // well.
    sent_.emplace_back(message);
    if (reply_ == Reply::Never || !inbox_) {
        return;
    }
    // Exceptions are off: malformed text gives a discarded value, which fails the is_object test.
    const auto request = nlohmann::json::parse(message, nullptr, false);
    if (!request.is_object() || !request.contains("cmd") || !request["cmd"].is_string()) {
        return;
    }
    const auto& cmd = request["cmd"].get_ref<const std::string&>();
    const char* close = cmd == "6" ? "8" : cmd == "7" ? "9" : nullptr;
    if (!close) {
        return;
    }
    const char* flag = reply_ == Reply::Rewarded ? "1" : "0";
    inbox_->post(std::string(R"({"cmd":")") + close + R"(","flag":")" + flag + R"("})");
}

bool parseScriptedReply(std::string_view text, ScriptedHost::Reply& out) {
    if (text == "rewarded") {
        out = ScriptedHost::Reply::Rewarded;
    } else if (text == "closed") {
        out = ScriptedHost::Reply::ClosedEarly;
    } else if (text == "never") {
        out = ScriptedHost::Reply::Never;
    } else {
        return false;
    }
    return true;
}

} // namespace engine

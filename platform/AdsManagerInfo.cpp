/*
 * Exchanges JSON text with the native advert host. Requests store a callback in a single slot and
 * then send a command; replies come in through the listener, which `update` drains, and a
 * successful close runs and empties the slot. `awake` connects the host and sends the initialise
 * message, guarded by `hasInit`. Separately, `RequestServer` can fetch switches that overwrite
 * flags in `Const`.
 */
#include "platform/AdsManagerInfo.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/http_post.h"
#include "engine/services/bounded_json.h"
#include "platform/Const.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace {

// Lets `ReceiveJavaMessage` take string references from members without a type error. A single
// number or nested object rejects the whole reply.
bool isObjectOfStrings(const nlohmann::json& value) {
    if (!value.is_object()) {
        return false;
    }
    for (const auto& item : value.items()) {
        if (!item.value().is_string()) {
            return false;
        }
    }
    return true;
}

/// The integer held by a JSON string ("1"); nothing for any other form.
std::optional<int> integerText(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    const auto& text = value.get_ref<const std::string&>();
    int out = 0;
    const char* end = text.data() + text.size();
    // `from_chars` skips no spaces and stops at the first character that does not fit, so `ptr`
    // must reach the end. "12" gives 12, while "12a", " 12" and a number too large for an int give
    // nothing.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    if (ec != std::errc{} || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return out;
}

bool statusIsOne(const nlohmann::json& object) {
    if (!object.is_object() || !object.contains("status")) {
        return false;
    }
    // An empty optional never equals 1, so {"status":"1"} passes, but {"status":1} does not,
    // because the number is not a string.
    return integerText(object["status"]) == 1;
}

} // namespace

void AdsManagerInfo::awake() {
    // A rejected copy leaves before touching the host, so its `jo` and `listener_` stay null;
    // `update` and `onDestroy` allow for that.
    if (!Instance.keepFirst(*this)) {
        return;
    }
    jo = &engine::nativeHost();
    listener_ = std::make_unique<ExActivityListener>(*this);
    // The listener is registered before `checkInit` sends anything, so a reply to the first
    // message has somewhere to go.
    jo->setListener(listener_->inbox());
    checkInit();
}

void AdsManagerInfo::update() {
    if (listener_) {
        listener_->deliverPending();
    }
    if (auto* input = world().system<engine::Input>(); input && input->backKeyDown()) {
        world().requestQuit();
    }
}

void AdsManagerInfo::onDestroy() {
    // Only the registered instance may disconnect; otherwise the end of a rejected copy would cut
    // the live one off from its replies.
    if (Instance == this) {
        Instance.withdraw(*this);
        if (jo) {
            jo->setListener(nullptr);
        }
    }
}

void AdsManagerInfo::checkInit() {
    engine::log::info(std::string("==================================checkInit ") +
                      (hasInit ? "True" : "False"));
    if (hasInit) {
        return;
    }
    // Set before sending, so any further call only logs and returns.
    hasInit = true;
    sendToNative({{"cmd", std::to_string(Const::NATIVE_CMD_INIT_AD)},
                  {"exit", std::string(Const::forceToExit ? Const::FLAG_TRUE : Const::FLAG_FALSE)}});
}

void AdsManagerInfo::sendToNative(const std::vector<std::pair<std::string, std::string>>& pairs) {
    // The ordered type keeps the pairs in the order given, where plain `json` would sort the keys.
    // A repeated key keeps its first place and takes the last value.
    nlohmann::ordered_json message = nlohmann::ordered_json::object();
    for (const auto& [key, value] : pairs) {
        message[key] = value;
    }
    const std::string text = message.dump();
    engine::log::info("==================================sendToNative " + text);
    if (jo) {
        jo->send(text);
    }
}

void AdsManagerInfo::request(int cmd, std::function<void()> onSuccessful) {
    // Stored before sending, so a prompt reply finds the right callback. The slot is shared by all
    // four requests: a new one discards a callback that has not yet run.
    onRewardedSuccessful = std::move(onSuccessful);
    sendToNative({{"cmd", std::to_string(cmd)}});
}

void AdsManagerInfo::PlayAdsVideo(std::function<void()> onSuccessful) {
    request(Const::CMD_SHOW_VIEDO, std::move(onSuccessful));
}

void AdsManagerInfo::AddInsertScreenAds(std::function<void()> onSuccessful) {
    request(Const::CMD_SHOW_INTERSTITIAL, std::move(onSuccessful));
}

void AdsManagerInfo::ShowBanner(std::function<void()> onSuccessful) {
    request(Const::CMD_SHOW_BANNER, std::move(onSuccessful));
}

void AdsManagerInfo::HideBanner(std::function<void()> onSuccessful) {
    request(Const::CMD_HIDE_BANNER, std::move(onSuccessful));
}

void AdsManagerInfo::ReceiveVideoReward() {
    // Cleared before it runs, so a callback that makes a new request keeps that request's callback.
    auto callback = std::exchange(onRewardedSuccessful, nullptr);
    if (callback) {
        callback();
    }
}

void AdsManagerInfo::ReceiveJavaMessage(const std::string& mes) {
    const auto reply = engine::parseBoundedJson(mes);
    if (!isObjectOfStrings(reply)) {
        engine::log::info("======================ReceiveJavaMessage erro " + engine::log::sanitized(mes));
        return;
    }
    if (!reply.contains("cmd")) {
        return;
    }
    const auto cmd = integerText(reply["cmd"]);
    // An unreadable command is an empty optional, which differs from both constants and so is
    // dropped here as well.
    if (cmd != Const::CMD_CLOSE_VIEDO && cmd != Const::CMD_CLOSE_INTERSTITIAL) {
        return;
    }
    const std::string flag(Const::FLAG);
    // The success flag must match `FLAG_TRUE` exactly; a close with another value leaves the
    // stored callback in place.
    if (reply.contains(flag) && reply[flag].get_ref<const std::string&>() == Const::FLAG_TRUE) {
        ReceiveVideoReward();
    }
}

// The body is encoded twice: the first parse must give a string, and parsing that string gives the
// object. `adShow` turns on as soon as the status is "1", even if no `data` follows.
void AdsManagerInfo::applySwitches(const std::string& body) {
    const auto outer = engine::parseBoundedJson(body);
    if (!outer.is_string()) {
        return;
    }
    const auto inner = engine::parseBoundedJson(outer.get_ref<const std::string&>());
    if (!statusIsOne(inner)) {
        return;
    }
    Const::adShow = true;
    if (!inner.contains("data") || !inner["data"].is_object()) {
        return;
    }
    const auto& data = inner["data"];
    // A missing key leaves its switch as it was, but a key that is present always sets it:
    // {"1002":{"status":"0"}} turns `permanent_banner` off.
    auto apply = [&](const char* key, bool& target) {
        if (data.contains(key)) {
            target = statusIsOne(data[key]);
        }
    };
    apply("1002", Const::permanent_banner);
    apply("1011", Const::forceToExit);
    apply("1014", Const::autoVedio);
}

engine::Routine AdsManagerInfo::RequestServer() {
    engine::FormPost post(Const::SERVER_URL(),
                          engine::FormPost::Fields{{"gameid", std::to_string(Const::GAME_ID)},
                                                   {"platid", std::to_string(Const::PLAT_ID)},
                                                   {"versionnumber", std::to_string(Const::VERSION_CODE)}});
    // The wait captures a plain pointer: GCC 12 destroys owning captures of a co_await temporary twice.
    engine::FormPost* pending = &post;
    // `post` lives in the coroutine's frame, so the pointer stays valid while the routine is
    // suspended.
    co_await engine::WaitUntil{[pending] { return pending->done(); }};
    const engine::HttpResult& result = post.result();
    if (!result.ok) {
        engine::log::info(engine::log::sanitized(result.error));
    } else {
        engine::log::info("===================" + engine::log::sanitized(result.body));
        applySwitches(result.body);
        serverAnswered = true;
    }
    // Reached after failure as well as success. The switches are applied first because the
    // initialise message carries `forceToExit`; it is sent only if `hasInit` is still false.
    checkInit();
}

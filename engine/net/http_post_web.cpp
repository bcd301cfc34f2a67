// The browser's form post: the page's fetch, answered on the event loop between frames.
#include "engine/net/http_post.h"
#include "engine/web/web_bindings.h"

#include <map>

namespace engine {
namespace {

// A response body larger than this ends the request with an error.
constexpr int maxBodyBytes = 1024 * 1024;

// Requests under way by id; a request whose FormPost went first is aborted but stays until fetch ends.
std::map<int, std::promise<HttpResult>>& underWay() {
    static std::map<int, std::promise<HttpResult>> requests;
    return requests;
}

int nextId = 1;

std::string percentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char so that bytes above 127 give valid digit indices: 0xC3 becomes %C3
    // through hex[12] and hex[3].
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

bool isAllowedRequestUrl(const std::string& url) {
    return curbside_url_allowed(url.c_str()) != 0;
}

HttpResult FormPost::run(const std::string&, const Fields&, std::chrono::milliseconds) {
    HttpResult result;
    result.error = "a request cannot wait on the page's only thread";
    return result;
}

FormPost::FormPost(std::string url, Fields fields, std::chrono::milliseconds timeout) {
    const int id = nextId++;
    // A std::map leaves its elements in place, so this reference holds even when other requests
    // come and go.
    std::promise<HttpResult>& promise = underWay()[id];
    future_ = promise.get_future();
    if (!isAllowedRequestUrl(url)) {
        HttpResult refused;
        refused.error = "refused address " + url + ": only https, or http to the loopback address";
        // The future shares the stored value, so the refusal can still be read after the map entry
        // is gone. The value must be set before the erase, which destroys the promise.
        promise.set_value(std::move(refused));
        underWay().erase(id);
        return;
    }
    std::string form;
    for (const auto& [name, value] : fields) {
        // The fields {"q", "a b"} and {"n", "1"} give q=a%20b&n=1.
        form += (form.empty() ? "" : "&") + percentEncoded(name) + "=" + percentEncoded(value);
    }
    // Set once the request is about to start; a refused one returns above without an id to abort.
    id_ = id;
    curbside_post(id, url.c_str(), form.c_str(), static_cast<int>(timeout.count()));
}

FormPost::~FormPost() {
    if (id_ != 0 && !done()) {
        curbside_post_abort(id_);
    }
}

bool FormPost::done() const {
    return taken_ || future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const HttpResult& FormPost::result() {
    if (!taken_) {
        // Calling get() on an unfinished request would block the thread that has to run
        // curbside_post_done, so the answer could not arrive. `taken_` stays false here, and a
        // later call can still fetch the real result.
        if (!done()) {
            // Nothing can wait here; the caller polls done() first.
            result_.error = "the request has not finished";
            return result_;
        }
        result_ = future_.get();
        taken_ = true;
    }
    return result_;
}

} // namespace engine

// Ends one request: builds its result, fulfils the promise and drops the entry. An id that is not
// in the map, such as one already answered, is ignored.
extern "C" void curbside_post_done(int id, int status, const char* body, int length, const char* error) {
    auto& requests = engine::underWay();
    const auto it = requests.find(id);
    if (it == requests.end()) {
        return;
    }
    engine::HttpResult result;
    result.status = status;
    // An error text outranks the status, and the body is then left empty.
    if (error && *error) {
        result.error = error;
    } else if (length > engine::maxBodyBytes) {
        result.error = "response body larger than " + std::to_string(engine::maxBodyBytes) + " bytes";
    } else {
        result.body.assign(body, static_cast<std::size_t>(length));
        result.ok = status >= 200 && status < 300;
        if (!result.ok) {
            result.error = "HTTP status " + std::to_string(status);
        }
    }
    // This works even when the FormPost is gone, since the promise keeps the shared state alive
    // until the erase.
    it->second.set_value(std::move(result));
    requests.erase(it);
}

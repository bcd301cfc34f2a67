/*
 * Posts a form with libcurl on a thread of its own and keeps the answer for a caller that polls.
 * The constructor hands `run` to a std::async task; `run` checks the address, escapes the fields,
 * performs the transfer and reports failures as text in `error`. `done` looks at the future
 * without blocking, while the first call of `result` waits for it and stores the answer in
 * `result_`. The worker holds its own copies of the arguments, so the future is the one thing it
 * shares with the object.
 */
#include "engine/net/http_post.h"

#include <curl/curl.h>
#include <mutex>

namespace engine {
namespace {

void globalInit() {
    // Several posts can reach this at once from their own threads; call_once makes the later ones
    // wait until the first has finished the set-up.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A response body larger than this ends the request with an error.
constexpr std::size_t maxBodyBytes = 1024 * 1024;

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* out) {
    auto& body = *static_cast<std::string*>(out);
    // Tested before appending, so the body stays within the limit: exactly 1048576 bytes pass, one
    // more ends the transfer.
    if (body.size() + size * count > maxBodyBytes) {
        return 0; // curl stops with a write error
    }
    body.append(data, size * count);
    return size * count;
}

std::string urlPart(CURLU* handle, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(handle, part, &text, 0) != CURLUE_OK || !text) {
        return {};
    }
    // The text belongs to curl, so it is copied before being freed.
    std::string out(text);
    curl_free(text);
    return out;
}

} // namespace

bool isAllowedRequestUrl(const std::string& url) {
    CURLU* handle = curl_url();
    if (!handle) {
        return false;
    }
    bool allowed = false;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        const std::string scheme = urlPart(handle, CURLUPART_SCHEME);
        const std::string host = urlPart(handle, CURLUPART_HOST);
        allowed = scheme == "https" || (scheme == "http" && (host == "127.0.0.1" || host == "[::1]"));
    }
    curl_url_cleanup(handle);
    return allowed;
}

HttpResult FormPost::run(const std::string& url, const Fields& fields, std::chrono::milliseconds timeout) {
    HttpResult result;
    if (!isAllowedRequestUrl(url)) {
        result.error = "refused address " + url + ": only https, or http to the loopback address";
        return result;
    }
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "could not create a request";
        return result;
    }
    std::string form;
    for (const auto& [name, value] : fields) {
        char* n = curl_easy_escape(curl, name.c_str(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(curl, value.c_str(), static_cast<int>(value.size()));
        if (!form.empty()) {
            form += '&';
        }
        form += std::string(n ? n : "") + "=" + (v ? v : "");
        curl_free(n);
        curl_free(v);
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect could lead to an address that isAllowedRequestUrl has not seen, so a 3xx answer
    // ends as an error with its status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which do not suit a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    // curl keeps this pointer without copying the text, so `form` must stay unchanged until the
    // transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(curl);
    // appendBody returning 0 surfaces here; the part received so far is dropped.
    if (code == CURLE_WRITE_ERROR) {
        result.body.clear();
        result.error = "response body larger than " + std::to_string(maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
        result.ok = result.status >= 200 && result.status < 300;
        if (!result.ok) {
            result.error = "HTTP status " + std::to_string(result.status);
        }
    }
    curl_easy_cleanup(curl);
    return result;
}

FormPost::FormPost(std::string url, Fields fields, std::chrono::milliseconds timeout)
    : future_(std::async(std::launch::async, [url = std::move(url), fields = std::move(fields), timeout] {
          return run(url, fields, timeout);
      })) {}

FormPost::~FormPost() {
    // The future is no longer valid once `result` has taken the answer; otherwise this blocks
    // until the worker ends.
    if (future_.valid()) {
        future_.wait();
    }
}

bool FormPost::done() const {
    // `taken_` comes first because wait_for must not be called on a future whose value has been
    // taken.
    return taken_ || future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const HttpResult& FormPost::result() {
    if (!taken_) {
        result_ = future_.get();
        taken_ = true;
    }
    return result_;
}

} // namespace engine

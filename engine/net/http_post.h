#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Outcome of one HTTP request.
struct HttpResult {
    /// True when a response arrived with a 2xx status.
    bool ok = false;
    long status = 0;
    std::string body;
    /// What went wrong when not ok (transport error or HTTP status).
    std::string error;
};

/// True for https addresses, and for plain http only when the host is the loopback address.
bool isAllowedRequestUrl(const std::string& url);

/// An HTTP POST of a url-encoded form, run on a worker thread. Certificates and host names are
/// verified, redirects are not followed, the whole request is bounded by `timeout` and a response body
/// over 1 MiB is refused.
class FormPost {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    /// Starts the request at once.
    FormPost(std::string url, Fields fields, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    /// Waits for the worker if it still runs (at most the timeout).
    ~FormPost();
    FormPost(const FormPost&) = delete;
    FormPost& operator=(const FormPost&) = delete;

    /// True once the result is there.
    bool done() const;
    /// The result; waits if it is not there yet.
    const HttpResult& result();

    /// The request itself, on the calling thread.
    static HttpResult run(const std::string& url, const Fields& fields, std::chrono::milliseconds timeout);

private:
    std::future<HttpResult> future_;
    HttpResult result_;
    bool taken_ = false;
    [[maybe_unused]] int id_ = 0; // the browser build's request under way (0: none)
};

} // namespace engine

/*
 * Gives network tests a local HTTP peer with a canned answer. The constructor binds and listens
 * before it starts a background thread, so a client may connect as soon as construction ends. That
 * thread accepts one connection at a time, reads a request, records it under the mutex, waits,
 * answers and closes. Destruction stops the listener and then joins the thread.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine::test {

/// A tiny HTTP server on 127.0.0.1 (a free port) that answers every request with one fixed status
/// and body, `delay` after reading it, and records the requests it received.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::string body, int status = 200,
                                std::chrono::milliseconds delay = std::chrono::milliseconds(0))
        : body_(std::move(body)), status_(status), delay_(delay) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        // Zero initialisation leaves the port at 0, which asks the system to choose a free one;
        // getsockname below reads back which one it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 4);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because serve() uses the listener and the other members at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // Shutting the listener down wakes a blocked accept, which then fails and lets serve()
        // return. A request still in its delay is finished first, so the join can take that long.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// Every request received so far, head and body as sent.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        for (;;) {
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) {
                return;
            }
            std::string request = readRequest(client);
            {
                // Recorded before the delay, so a request shows up even when the client gives up
                // waiting for the answer. The lock is released before sleeping to keep requests()
                // from blocking.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            std::this_thread::sleep_for(delay_);
            const std::string response = "HTTP/1.1 " + std::to_string(status_) +
                                         " Status\r\nContent-Type: application/json\r\nContent-Length: " +
                                         std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" +
                                         body_;
            // MSG_NOSIGNAL turns a write to a departed client into an error return instead of a
            // SIGPIPE that would end the test process.
            send(client, response.data(), response.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    static std::string readRequest(int client) {
        std::string data;
        char buffer[4096];
        // The value npos means the end of the head has not arrived yet, so the total length is
        // unknown.
        std::size_t expected = std::string::npos;
        while (expected == std::string::npos || data.size() < expected) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            // The peer closed or the read failed: whatever has arrived so far is returned.
            if (n <= 0) {
                break;
            }
            data.append(buffer, static_cast<std::size_t>(n));
            // Searches the whole buffer again, since the blank line may be split across two reads.
            const auto headEnd = data.find("\r\n\r\n");
            if (expected == std::string::npos && headEnd != std::string::npos) {
                std::size_t contentLength = 0;
                const auto field = data.find("Content-Length: ");
                // A match beyond the head belongs to the body and is ignored. The number starts 16
                // characters on, after the field name, colon and space.
                if (field != std::string::npos && field < headEnd) {
                    contentLength = std::stoul(data.substr(field + 16));
                }
                // With the head ending at offset 100 and a content length of 20, reading goes on
                // until 124 bytes are in.
                expected = headEnd + 4 + contentLength;
            }
        }
        return data;
    }

    std::string body_;
    int status_;
    std::chrono::milliseconds delay_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
};

} // namespace engine::test

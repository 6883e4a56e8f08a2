/*
 * Answers HTTP requests on a loopback port from a background thread, while the test registers
 * routes and reads counters from its own. Each route stores a handler that counts its request
 * before answering, so a count includes responses that never finish. The constructor returns only
 * once the listener runs, so a test can connect at once. Destruction raises a shared flag that
 * ends stalled responses, stops the listener and joins its thread.
 */
#include "support/LoopbackServer.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace testing_support {

struct LoopbackServer::Impl {
    httplib::Server server;
    std::thread thread;
    // Atomic because the destructor sets it while the server's threads poll it in stalled
    // responses.
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, int> hits;

    void count(const std::string& path) {
        std::lock_guard lock(mutex);
        ++hits[path];
    }
};

LoopbackServer::LoopbackServer() : m_impl(std::make_unique<Impl>()) {
    // One request per connection, so stopping never waits out a client's idle keep-alive.
    m_impl->server.set_keep_alive_max_count(1);
    m_impl->server.set_keep_alive_timeout(1);
    // Binding happens before the thread starts, so the port the system picked is known to host()
    // and url() without any hand-over between threads.
    m_port = m_impl->server.bind_to_any_port("127.0.0.1");
    m_impl->thread = std::thread([this] { m_impl->server.listen_after_bind(); });
    while (!m_impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // A stalled response leaves its loop only once this is set. It has to come before the join,
    // which would otherwise wait for that response without end.
    m_impl->stopping = true;
    m_impl->server.stop();
    m_impl->thread.join();
}

std::string LoopbackServer::host() const { return "127.0.0.1:" + std::to_string(m_port); }
std::string LoopbackServer::url(const std::string& path) const { return "http://" + host() + path; }

void LoopbackServer::serve(const std::string& path, std::string body, std::string contentType) {
    // The handler outlives this call, so it holds its own copies of the path, body and content
    // type.
    m_impl->server.Get(path, [this, path, body, contentType](const httplib::Request&, httplib::Response& res) {
        m_impl->count(path);
        res.set_content(body, contentType);
    });
}

void LoopbackServer::status(const std::string& path, int code) {
    m_impl->server.Get(path, [this, path, code](const httplib::Request&, httplib::Response& res) {
        m_impl->count(path);
        res.status = code;
    });
}

void LoopbackServer::redirect(const std::string& path, const std::string& location) {
    m_impl->server.Get(path, [this, path, location](const httplib::Request&, httplib::Response& res) {
        m_impl->count(path);
        res.set_redirect(location);
    });
}

void LoopbackServer::stall(const std::string& path) {
    m_impl->server.Get(path, [this, path](const httplib::Request&, httplib::Response& res) {
        m_impl->count(path);
        res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink&) {
            while (!m_impl->stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // False cuts the response off, so the client sees a broken transfer and not a
            // complete, empty body.
            return false;
        });
    });
}

void LoopbackServer::chunked(const std::string& path, std::size_t bytes) {
    m_impl->server.Get(path, [this, path, bytes](const httplib::Request&, httplib::Response& res) {
        m_impl->count(path);
        // The provider is built anew for each request, so `sent` starts at 0 every time. With
        // 10000 bytes the pieces are 4096, 4096 and 1808, and the next call ends the body.
        res.set_chunked_content_provider("text/plain",
                                         [bytes, sent = std::size_t(0)](std::size_t, httplib::DataSink& sink) mutable {
                                             if (sent >= bytes) {
                                                 sink.done();
                                                 return true;
                                             }
                                             const std::string piece(std::min<std::size_t>(4096, bytes - sent), 'x');
                                             sent += piece.size();
                                             return sink.write(piece.data(), piece.size());
                                         });
    });
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard lock(m_impl->mutex);
    // A lookup with find leaves the map as it is, so asking about a path that had no request gives
    // 0 without adding an entry.
    auto it = m_impl->hits.find(path);
    return it == m_impl->hits.end() ? 0 : it->second;
}

}  // namespace testing_support

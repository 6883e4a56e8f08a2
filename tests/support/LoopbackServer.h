#pragma once

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

/// A real HTTP server on 127.0.0.1 (cpp-httplib) on its own thread, for download tests.
/// Routes answer fixed bodies or run a handler; `stall` routes hold the connection until the server stops.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    int port() const { return m_port; }
    /// "127.0.0.1:PORT"
    std::string host() const;
    /// "http://127.0.0.1:PORT" + path
    std::string url(const std::string& path) const;

    void serve(const std::string& path, std::string body, std::string contentType = "text/plain");
    /// Answers `status` with an empty body.
    void status(const std::string& path, int status);
    void redirect(const std::string& path, const std::string& location);
    /// Sends the headers and then nothing until the server stops.
    void stall(const std::string& path);
    /// Sends `bytes` bytes in chunks, without a Content-Length.
    void chunked(const std::string& path, std::size_t bytes);
    /// Number of requests the path has had.
    int hits(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_port = 0;
};

}  // namespace testing_support

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Routine.h"
#include "platform/data/Texture.h"

namespace engine::web {

enum class RequestKind { Text, Image };

/// How a finished download failed. A limit that was hit (time, size, pixels, a refused redirect) and
/// every transport failure count as network errors; a status of 400 or more is an HTTP error.
enum class ErrorKind { None, Network, Http };

/// One download. Created by `Web::downloadText` / `downloadImage`; its fields are written on the main
/// thread, between frames, when the download has finished, and never change afterwards.
class Request {
public:
    Request(std::string url, RequestKind kind) : m_url(std::move(url)), m_kind(kind) {}

    const std::string& url() const { return m_url; }
    RequestKind kind() const { return m_kind; }
    bool isDone() const { return m_done; }
    /// A request that has already failed with `error` (a download that cannot even start).
    static std::shared_ptr<Request> failed(std::string url, RequestKind kind, std::string error) {
        auto r = std::make_shared<Request>(std::move(url), kind);
        r->m_done = true;
        r->m_errorKind = ErrorKind::Network;
        r->m_error = std::move(error);
        return r;
    }

    ErrorKind errorKind() const { return m_errorKind; }
    /// The error text; none when the download succeeded.
    const std::optional<std::string>& error() const { return m_error; }
    /// The HTTP status of the last response; 0 when none arrived.
    long status() const { return m_status; }
    /// The body of a text download (or the raw bytes of an image download).
    const std::string& text() const { return m_text; }
    /// The decoded picture of an image download; none when the bytes were not an image.
    const std::shared_ptr<engine::Texture>& texture() const { return m_texture; }

private:
    friend class Web;
    std::string m_url;
    RequestKind m_kind;
    bool m_done = false;
    ErrorKind m_errorKind = ErrorKind::None;
    std::optional<std::string> m_error;
    long m_status = 0;
    std::string m_text;
    std::shared_ptr<engine::Texture> m_texture;
};

/// Awaitable for a timed routine: resumes in the first frame after the download has finished.
inline WaitAwaiter waitFor(std::shared_ptr<Request> request) {
    return waitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

}  // namespace engine::web

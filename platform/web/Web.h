#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Service.h"
#include "platform/web/Request.h"

namespace engine::web {

/// The machine's network state as the game sees it.
enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// Limits every request carries. The defaults are the game's; tests shorten them.
struct Limits {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 30'000;
    std::size_t maxTextBytes = 1u << 20;   ///< 1 MiB: the configuration document
    std::size_t maxImageBytes = 8u << 20;  ///< 8 MiB per image
    int maxImageSide = 4096;               ///< pixels, each of width and height
    long maxRedirects = 5;
};

struct WebSettings {
    Limits limits;
    /// Forces "not reachable" (the `--offline` option).
    bool offline = false;
    /// Starts the system's opener for `openUrl`; false (headless runs, tests) only logs the address.
    bool launchOpener = false;
    /// Replaces the system's opener (tests); answers whether the address was opened.
    std::function<bool(const std::string& url)> opener;
    /// Each frame waits until every download started before it has finished (each within its time
    /// limit), so a download started in one frame is handed over at the start of the next. The
    /// headless runner uses it: its simulated seconds pass far faster than real ones, and a run then
    /// replays the same way however fast the network is.
    bool waitEachFrame = false;
};

/// Downloads over HTTP(S) with libcurl on one worker thread. Requests are started from the main thread;
/// their results are handed over on the main thread at the start of a frame (`deliverCompleted`, run by
/// the service's input step), so game code and routines never see a request change inside a frame.
/// Only http and https are spoken, redirects only to http and https; every request has the limits above.
class Web : public Service {
public:
    explicit Web(WebSettings settings = {});
    ~Web() override;
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    /// Starts a GET of `url` answered as text (at most `maxTextBytes`). While `offline` is set nothing
    /// is sent: the request fails at once with a network error.
    std::shared_ptr<Request> downloadText(std::string url);
    /// Starts a GET of `url` answered as a decoded picture (at most `maxImageBytes`, and `maxImageSide`
    /// or `maxSide` pixels wide and high, whichever is smaller, when `maxSide` is positive). A positive
    /// `totalTimeoutMs` shortens the request's total time limit (never lengthens it).
    std::shared_ptr<Request> downloadImage(std::string url, int maxSide = 0, long totalTimeoutMs = 0);

    /// LAN when the machine has a non-loopback interface with a default route; not reachable when it
    /// has none or when `offline` is set.
    Reachability reachability() const;
    void setOffline(bool offline) { m_settings.offline = offline; }
    bool offline() const { return m_settings.offline; }

    /// Opens an address outside the game without a shell: only http, https and the store schemes
    /// ("market", "itms-apps"); anything else (or an address with blanks or control characters) is
    /// refused with a log line. False when refused or when the opener could not start.
    bool openUrl(std::string_view url);

    Limits& limits() { return m_settings.limits; }
    /// Replaces the system's opener (tests).
    void setOpener(std::function<bool(const std::string& url)> opener) { m_settings.opener = std::move(opener); }

    /// Moves finished results into their requests (main thread). The service calls it each frame.
    /// With `waitEachFrame` it first waits for every request in flight.
    void deliverCompleted();
    /// Requests started and not yet delivered.
    std::size_t pendingCount() const;

    void onInput(World&) override { deliverCompleted(); }
    /// Census: "web requests" pending.
    void addCensus(CensusFigures& out) const override { out.push_back({"web requests", pendingCount(), true}); }

    /// The current world's web service; null when the world has none.
    static Web* current();

private:
    struct Worker;
    std::shared_ptr<Request> start(std::string url, RequestKind kind, int maxImageSide = 0, long totalTimeoutMs = 0);

    WebSettings m_settings;
    std::unique_ptr<Worker> m_worker;
    std::size_t m_pending = 0;
};

/// Reachability from a routing table in the text format of Linux's /proc/net/route and
/// /proc/net/ipv6_route (either may be empty). Exposed for tests.
Reachability reachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes);

/// What the bytes of an image download give. A picture wider or taller than `limits.maxImageSide` is a
/// network error (a limit that was hit); bytes that are no picture give neither a picture nor an error,
/// only `note`, the one line the web service logs for them when it hands the request over. Runs on
/// the download worker; exposed for tests and the fuzzers.
struct DecodedImage {
    std::shared_ptr<engine::Texture> texture;
    ErrorKind errorKind = ErrorKind::None;
    std::optional<std::string> error;
    std::string note;
};
DecodedImage decodeImage(std::string_view bytes, const std::string& url, const Limits& limits);

/// True when `url` may be handed to the system's opener (see `Web::openUrl`).
bool isOpenableUrl(std::string_view url);

}  // namespace engine::web

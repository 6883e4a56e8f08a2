/*
 * Runs downloads on one worker thread through libcurl's multi interface and hands the results back
 * on the main thread. start() pairs a Request with a Job and posts it to the Worker, whose loop
 * transfers it and fills its Result; deliverCompleted() then moves that Result into the Request.
 * The two threads meet only in the Worker's mutex-guarded queues, its stop flag and libcurl's
 * wakeup call. Apart from downloads, the code judges reachability from the kernel's routing tables
 * and passes checked addresses to the system's opener.
 */
#include "platform/web/Web.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/World.h"
#include "platform/data/Image.h"

// POSIX leaves this declaration to the program; openUrl passes it on so that the child inherits
// the environment.
extern char** environ;

namespace engine::web {
namespace {

// The worker fills this instead of the Request, so game code can read a Request without a lock.
struct Result {
    ErrorKind errorKind = ErrorKind::None;
    std::optional<std::string> error;
    long status = 0;
    std::string body;
    std::shared_ptr<engine::Texture> texture;
    std::string note;  // logged on the main thread when the request is handed over
};

// Must stay at one address while its transfer runs: libcurl holds pointers to the job and its
// errorBuffer. That is why jobs live on the heap and only their unique_ptr moves between queues.
struct Job {
    std::shared_ptr<Request> request;  // touched on the main thread only
    std::string url;
    RequestKind kind = RequestKind::Text;
    Limits limits;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Result result;
};

// A chunk that would pass the limit is dropped whole: with 900 bytes held and a limit of 1000, a
// chunk of 100 still fits and one of 200 ends the transfer.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    const std::size_t n = size * count;
    if (job->body.size() + n > job->maxBytes) {
        // libcurl reports only a write error for this, so the flag is what lets finish() name the
        // real cause.
        job->tooLarge = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    job->body.append(data, n);
    return n;
}

void curlGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Decodes on the worker thread so a large picture never stalls a frame.
void decodeInto(Job& job) {
    // Bytes that cannot be decoded leave errorKind at None and set only the note; a picture over
    // the side limit is an error.
    DecodedImage d = engine::web::decodeImage(job.body, job.url, job.limits);
    job.result.texture = std::move(d.texture);
    job.result.errorKind = d.errorKind;
    job.result.error = std::move(d.error);
    job.result.note = std::move(d.note);
}

// Needs the easy handle still open. Transport failures are tested before the status, so a 404
// whose body times out counts as Network, not Http. An image is decoded only after a complete
// transfer with a status below 400.
void finish(Job& job, CURLcode code) {
    Result& r = job.result;
    curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &r.status);
    // libcurl gives CURLE_FILESIZE_EXCEEDED when the size is known to be over the limit; tooLarge
    // covers bodies counted as they arrive.
    if (job.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        r.errorKind = ErrorKind::Network;
        r.error = fmt::format("download of {} refused: larger than the limit of {} bytes", job.url, job.maxBytes);
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r.errorKind = ErrorKind::Network;
        // libcurl leaves the buffer empty when it has no details, so the general text for the code
        // stands in.
        r.error = fmt::format("download of {} timed out ({})", job.url,
                              job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(code));
    } else if (code == CURLE_OUT_OF_MEMORY) {
        // What libcurl answers when a header line outgrows its 100 KiB buffer ("Avoided giant realloc
        // for header"); memory itself running out on a download this size is not what happens.
        r.errorKind = ErrorKind::Network;
        r.error = fmt::format(
            "download of {} refused: the server sent a response header line longer than the {} KiB "
            "a header may have",
            job.url, CURL_MAX_HTTP_HEADER / 1024);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
        r.errorKind = ErrorKind::Network;
        r.error = fmt::format("download of {} refused: only http and https are followed ({})", job.url,
                              job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(code));
    } else if (code != CURLE_OK) {
        r.errorKind = ErrorKind::Network;
        r.error = fmt::format("download of {} failed: {}", job.url,
                              job.errorBuffer[0] ? job.errorBuffer : curl_easy_strerror(code));
    } else if (r.status >= 400) {
        r.errorKind = ErrorKind::Http;
        r.error = fmt::format("HTTP/1.1 {} from {}", r.status, job.url);
    } else if (job.kind == RequestKind::Image) {
        decodeInto(job);
    }
    // Comes last because decodeInto reads job.body. Failed transfers hand over whatever had
    // arrived too.
    r.body = std::move(job.body);
}

// On false no handle exists, and the job must not be added to the multi handle.
bool setupEasy(Job& job) {
    CURL* e = curl_easy_init();
    if (!e) return false;
    job.easy = e;
    job.maxBytes = job.kind == RequestKind::Image ? job.limits.maxImageBytes : job.limits.maxTextBytes;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    // The way back from a finished handle to its Job in Worker::loop.
    curl_easy_setopt(e, CURLOPT_PRIVATE, &job);
    // Keeps libcurl from using signals for timeouts, which is needed off the main thread.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own protocol list; without this line libcurl's wider default would
    // apply to them.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, job.limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, job.limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, job.errorBuffer);
    return true;
}

// Splits at runs of whitespace, replacing what out held; a blank line answers false.
bool lineFields(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    std::istringstream in(line);
    std::string f;
    while (in >> f) out.push_back(f);
    return !out.empty();
}

}  // namespace

// The mutex guards incoming and finished. The multi handle is used by the loop alone while the
// thread runs, except for curl_multi_wakeup, which libcurl allows from other threads.
struct Web::Worker {
    std::mutex mutex;
    std::deque<std::unique_ptr<Job>> incoming;
    std::vector<std::unique_ptr<Job>> finished;
    std::condition_variable finishedChanged;
    std::atomic<bool> stop{false};
    CURLM* multi = nullptr;
    std::thread thread;

    Worker() {
        curlGlobalInit();
        multi = curl_multi_init();
        // Started last, since loop() uses multi at once.
        thread = std::thread([this] { loop(); });
    }
    // The wakeup cuts short a poll that could last a second, and the join must come before the
    // cleanup because the loop still uses multi. Requests not delivered by then never become done.
    ~Worker() {
        stop = true;
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void post(std::unique_ptr<Job> job) {
        {
            std::lock_guard lock(mutex);
            incoming.push_back(std::move(job));
        }
        // If the loop is not polling yet, the wakeup is remembered and its next poll returns at
        // once, so a new job does not sit out the wait.
        curl_multi_wakeup(multi);
    }

    // Each round takes in new jobs, advances the transfers, hands over the finished ones, then
    // sleeps until there is something to do.
    void loop() {
        std::vector<std::unique_ptr<Job>> active;
        while (!stop) {
            {
                std::lock_guard lock(mutex);
                while (!incoming.empty()) {
                    auto job = std::move(incoming.front());
                    incoming.pop_front();
                    // A job that cannot start still goes to finished; otherwise its request would
                    // stay pending and a waiting deliverCompleted would never wake.
                    if (!setupEasy(*job)) {
                        job->result.errorKind = ErrorKind::Network;
                        job->result.error = fmt::format("download of {} failed: cannot start a transfer", job->url);
                        finished.push_back(std::move(job));
                        finishedChanged.notify_all();
                        continue;
                    }
                    curl_multi_add_handle(multi, job->easy);
                    active.push_back(std::move(job));
                }
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Job* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                // Everything needed from msg is read by here: removing the handle makes msg
                // invalid.
                finish(*raw, msg->data.result);
                curl_multi_remove_handle(multi, raw->easy);
                curl_easy_cleanup(raw->easy);
                raw->easy = nullptr;
                auto it = std::find_if(active.begin(), active.end(), [raw](const auto& j) { return j.get() == raw; });
                // Locked only now, so that decoding in finish() never holds up the main thread.
                // The active list needs no lock, being local to this thread.
                std::lock_guard lock(mutex);
                finished.push_back(std::move(*it));
                active.erase(it);
                finishedChanged.notify_all();
            }
            // Sleeps for at most 1000 ms, less on socket activity, a libcurl timer or a wakeup.
            // Without it the loop would spin.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Transfers cut off by stop are detached here, before the destructor cleans up the multi
        // handle.
        for (auto& job : active) {
            curl_multi_remove_handle(multi, job->easy);
            curl_easy_cleanup(job->easy);
        }
    }
};

// Has three outcomes: a texture, an error for a picture over the side limit, or just a note when
// the bytes do not decode.
DecodedImage decodeImage(std::string_view bytes, const std::string& url, const Limits& limits) {
    DecodedImage out;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int w = 0, h = 0, channels = 0;
    // Reads the dimensions from the header, so an oversized picture is refused before its pixels
    // are unpacked. One side is enough: 4000 x 100 fails a limit of 2048. stb_image takes the
    // length as an int, hence the INT_MAX test before the cast.
    if (!bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX) &&
        stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels) &&
        (w > limits.maxImageSide || h > limits.maxImageSide)) {
        out.errorKind = ErrorKind::Network;
        out.error = fmt::format("image {} is {} x {} pixels, over the limit of {} x {}", url, w, h, limits.maxImageSide,
                                limits.maxImageSide);
        return out;
    }
    std::string whyNot;
    auto decoded = Image::decodeQuietly(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), url, &whyNot);
    if (decoded) {
        out.texture = std::make_shared<engine::Texture>(std::move(*decoded));
    } else {
        out.note = fmt::format("Image download {} gave no picture ({} bytes): {}", url, bytes.size(), whyNot);
    }
    return out;
}

Web::Web(WebSettings settings) : m_settings(std::move(settings)), m_worker(std::make_unique<Worker>()) {}

// Defined here because Worker is a complete type only in this file. Destroying it joins the
// thread.
Web::~Web() = default;

Web* Web::current() {
    World* w = World::current();
    return w ? w->service<Web>() : nullptr;
}

// Per-call limits can only tighten the settings: with a side limit of 4096, asking for 1024 gives
// 1024, asking for 8192 keeps 4096, and 0 or less means no wish. Offline, the request comes back
// already failed and never counts as pending.
std::shared_ptr<Request> Web::start(std::string url, RequestKind kind, int maxImageSide, long totalTimeoutMs) {
    if (m_settings.offline) {
        return Request::failed(url, kind, fmt::format("download of {} not sent: the game runs offline", url));
    }
    auto request = std::make_shared<Request>(url, kind);
    auto job = std::make_unique<Job>();
    job->request = request;
    job->url = std::move(url);
    job->kind = kind;
    job->limits = m_settings.limits;
    if (maxImageSide > 0) job->limits.maxImageSide = std::min(job->limits.maxImageSide, maxImageSide);
    if (totalTimeoutMs > 0) {
        job->limits.totalTimeoutMs = std::min(job->limits.totalTimeoutMs, totalTimeoutMs);
        // Connecting may not outlast the whole: 10000 ms to connect with a total cut to 5000 ms
        // becomes 5000 ms.
        job->limits.connectTimeoutMs = std::min(job->limits.connectTimeoutMs, job->limits.totalTimeoutMs);
    }
    // Counts jobs posted but not yet delivered; deliverCompleted lowers it and may wait on it.
    ++m_pending;
    m_worker->post(std::move(job));
    return request;
}

std::shared_ptr<Request> Web::downloadText(std::string url) { return start(std::move(url), RequestKind::Text); }
std::shared_ptr<Request> Web::downloadImage(std::string url, int maxSide, long totalTimeoutMs) {
    return start(std::move(url), RequestKind::Image, maxSide, totalTimeoutMs);
}

// Takes the finished list in one swap, then fills the requests and logs with the mutex released,
// so the worker can go on.
void Web::deliverCompleted() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::unique_lock lock(m_worker->mutex);
        if (m_settings.waitEachFrame) {
            // Holds the frame until every pending job has finished. With none pending, 0 >= 0 lets
            // it through at once.
            m_worker->finishedChanged.wait(lock, [&] { return m_worker->finished.size() >= m_pending; });
        }
        if (m_worker->finished.empty()) return;
        done.swap(m_worker->finished);
    }
    for (auto& job : done) {
        Request& r = *job->request;
        r.m_errorKind = job->result.errorKind;
        r.m_error = std::move(job->result.error);
        r.m_status = job->result.status;
        r.m_text = std::move(job->result.body);
        r.m_texture = std::move(job->result.texture);
        r.m_done = true;
        --m_pending;
        if (!job->result.note.empty()) log(job->result.note);
    }
}

std::size_t Web::pendingCount() const { return m_pending; }

// Looks for a default route in either table, which shows that a way out is configured, not that a
// server answers. Lines with too few fields are skipped, which keeps the indexing below in range.
Reachability reachabilityFromRoutes(std::string_view ipv4Routes, std::string_view ipv6Routes) {
    std::vector<std::string> f;
    {
        std::istringstream in{std::string(ipv4Routes)};
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            // Iface Destination Gateway Flags ... Mask ...
            if (!lineFields(line, f) || f.size() < 8) continue;
            // The flags are hexadecimal text: 0003 has bit 0x1 set and passes the test below, 0002
            // does not.
            const unsigned long flags = std::strtoul(f[3].c_str(), nullptr, 16);
            if (f[0] != "lo" && f[1] == "00000000" && f[7] == "00000000" && (flags & 0x1u)) {
                return Reachability::ReachableViaLocalAreaNetwork;
            }
        }
    }
    {
        std::istringstream in{std::string(ipv6Routes)};
        std::string line;
        while (std::getline(in, line)) {
            // destination prefix-length source source-length next-hop metric refcount use flags iface
            if (!lineFields(line, f) || f.size() < 10) continue;
            const unsigned long flags = std::strtoul(f[8].c_str(), nullptr, 16);
            // The IPv6 table writes addresses as 32 hex digits without colons, so a default route
            // is all zeros with prefix length 00.
            const bool defaultRoute = f[0] == std::string(32, '0') && f[1] == "00";
            const bool reject = (flags & 0x0200u) != 0;  // RTF_REJECT: the "no route" entry on lo
            if (defaultRoute && f[9] != "lo" && (flags & 0x1u) && !reject) {
                return Reachability::ReachableViaLocalAreaNetwork;
            }
        }
    }
    return Reachability::NotReachable;
}

// Reads both tables afresh on each call. A file that cannot be opened yields empty text and so
// counts as having no route.
Reachability Web::reachability() const {
    if (m_settings.offline) return Reachability::NotReachable;
    auto read = [](const char* file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    return reachabilityFromRoutes(read("/proc/net/route"), read("/proc/net/ipv6_route"));
}

// The scheme is compared in lower case, so "HTTPS:" passes like "https:". A missing scheme, one
// not listed, or nothing after the colon is refused.
bool isOpenableUrl(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    static constexpr std::string_view kSchemes[] = {"http", "https", "market", "itms-apps"};
    if (std::find(std::begin(kSchemes), std::end(kSchemes), scheme) == std::end(kSchemes)) return false;
    if (url.size() == colon + 1) return false;
    for (char c : url) {
        // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and be
        // refused as blanks.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

// True means the address was handed on or, with launchOpener off, just logged; it does not tell
// whether a page opened. The check comes first, so a custom opener also gets only addresses that
// passed it.
bool Web::openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        logf("Refusing to open '{}': only http, https and store addresses without blanks are opened",
             escapeForLog(url));
        return false;
    }
    // A string_view need not end in a null character, which the argument list below requires.
    const std::string address(url);
    if (m_settings.opener) return m_settings.opener(address);
    if (!m_settings.launchOpener) {
        logf("Open URL {}", address);
        return true;
    }
    // The opener gets the address as one argument: no shell ever sees it.
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns an error number instead of setting errno, so anything
    // but 0 is a failure.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        logf("Cannot open {}: xdg-open could not be started", address);
        return false;
    }
    // Collects the child's exit status so it does not linger as a zombie, without making the
    // caller wait. The pid is captured by value because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine::web

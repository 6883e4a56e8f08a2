/*
 * Chooses the data and cache folders and does the file work for saves. A save goes to a temporary
 * file whose name carries the process id, and is renamed over the target only after its bytes are
 * synced. removeStaleTemporaries later reads that id back from the name to tell an abandoned file
 * from one still being written, so the naming and the parsing must change together. Reads share
 * one bounded loop. Failures come back as false, none or a reason, mostly with a log line.
 */
#include "platform/core/Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int error) { return std::system_category().message(error); }

fs::path homeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // Services started without a login environment have no $HOME; the password database still knows.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    // An empty path tells the resolvers to fall back to the system's temporary folder.
    return {};
}

// Retries the short writes and signal interruptions that write(2) is allowed to produce.
bool writeAll(int fd, const std::byte* data, std::size_t size, int& error) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        // write may accept only part of the data, so the next round continues behind the bytes
        // already taken.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing a file does not cover its directory entry; a new name is durable only after the folder's
// own descriptor is synced.
bool syncFolder(const fs::path& folder, int& error) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    // errno is saved before close, which may overwrite it.
    if (!ok) error = errno;
    ::close(fd);
    return ok;
}

// The writer's pid in a temporary's name "<name>.tmp-<pid>-<n>"; none for any other name.
std::optional<long> temporaryWriter(std::string_view name) {
    // For "save.tmp-412-7" the tag is found at 4, rest is "412-7", and the answer is 412.
    // Searching from the end picks the last tag when the saved file's own name contains one.
    const auto tag = name.rfind(".tmp-");
    if (tag == std::string_view::npos || tag == 0) return std::nullopt;
    const std::string_view rest = name.substr(tag + 5);
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
    long pid = 0;
    const std::string_view pidText = rest.substr(0, dash), counter = rest.substr(dash + 1);
    const auto [end, ec] = std::from_chars(pidText.data(), pidText.data() + pidText.size(), pid);
    // The number must fill the whole field, so "41x-7" is refused. Zero must not pass either,
    // because kill treats pid 0 as the caller's process group.
    if (ec != std::errc() || end != pidText.data() + pidText.size() || pid <= 0) return std::nullopt;
    for (char c : counter) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    return pid;
}

// Signal 0 delivers nothing and only tests whether the pid exists. A pid that was reused by
// another program counts as running, so its temporary file is kept for a later sweep.
bool processRuns(long pid) {
    if (pid == static_cast<long>(::getpid())) return true;
    // EPERM means a process of another user holds the pid: it runs.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

// rename would replace an existing file without notice, so a free name is sought first.
// symlink_status looks at the link itself, which makes a dangling link count as taken. If the
// status cannot be read the loop ends too, and rename reports the error.
std::optional<fs::path> Paths::moveAside(const fs::path& file, std::string& why) {
    std::error_code ec;
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(aside, ec))) break;
    }
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return std::nullopt;
    }
    return aside;
}

int Paths::removeStaleTemporaries(const fs::path& folder) {
    int removed = 0;
    // The folder itself and the folders directly in it (the promotion pictures' cache, the navigation cache).
    std::vector<fs::path> folders{folder};
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop simply
    // ends.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        // Linked folders are left out, so the sweep does not follow them to places outside this
        // tree.
        if (it->is_directory(typeError) && !it->is_symlink(typeError)) folders.push_back(it->path());
    }
    for (const fs::path& f : folders) {
        std::error_code listError;
        for (fs::directory_iterator it(f, listError), end; !listError && it != end; it.increment(listError)) {
            const std::optional<long> writer = temporaryWriter(it->path().filename().native());
            // Files without the exact name pattern are skipped, as are those of live processes,
            // this one included: another thread may be in the middle of a save.
            if (!writer || processRuns(*writer)) continue;
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            std::error_code removeError;
            // remove answers false when the file has already gone, so only real deletions are
            // counted.
            if (fs::remove(it->path(), removeError)) ++removed;
        }
    }
    if (removed > 0) {
        logf("Paths: removed {} temporary file{} that interrupted saves left in {}", removed, removed == 1 ? "" : "s",
             folder.string());
    }
    return removed;
}

bool Paths::isFile(const fs::path& file) noexcept {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}

fs::path Paths::resolveDataDir(const fs::path& explicitDir) {
    fs::path dir;
    if (!explicitDir.empty()) {
        dir = explicitDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        // A relative $XDG_DATA_HOME is to be ignored: it would move with the working folder.
        dir = fs::path(xdg) / kAppFolder;
    } else if (const fs::path home = homeDir(); !home.empty()) {
        dir = home / ".local" / "share" / kAppFolder;
    } else {
        dir = fs::temp_directory_path() / kAppFolder;
        logf("Paths: neither $HOME nor $XDG_DATA_HOME is set, so saves go to {}; pass --data-dir to keep them",
             dir.string());
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The error code alone is not enough; the path must also turn out to be a folder. A failure is
    // only logged, and later saves there report their own errors.
    if (ec || !fs::is_directory(dir)) {
        warnf("Paths: cannot create the data folder {} ({}); pass --data-dir with a writable folder", dir.string(),
              ec ? ec.message() : "a file of that name is in the way");
    }
    return dir;
}

fs::path Paths::resolveCacheDir() {
    fs::path dir;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / kAppFolder;
    } else if (const fs::path home = homeDir(); !home.empty()) {
        dir = home / ".cache" / kAppFolder;
    } else {
        // The suffix keeps the cache apart from the data folder, which has the plain name in the
        // same temporary folder when no home is known.
        dir = fs::temp_directory_path() / (std::string(kAppFolder) + "-cache");
    }
    return dir;
}

// Each step runs only if the ones before it succeeded, and step and error keep the first failure
// for the log line. Empty data is valid and leaves an empty file.
bool Paths::writeFileAtomically(const fs::path& file, std::span<const std::byte> data) {
    static std::atomic<unsigned> counter{0};
    // A bare file name has no parent path, and an empty path could not be opened for the folder
    // sync.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    // The temporary name is unique per process and call, so two writers never share one.
    fs::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

    const char* step = "create";
    int error = 0;
    // O_EXCL makes the call fail if the name already exists, rather than write into someone else's
    // file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
    } else {
        bool ok = writeAll(fd, data.data(), data.size(), error);
        if (!ok) step = "write";
        // The sync must come before the rename; otherwise a power loss could leave the final name
        // pointing at content that never reached the disk.
        if (ok && ::fsync(fd) != 0) {
            error = errno;
            step = "sync";
            ok = false;
        }
        // Delayed write errors (NFS, some full disks) surface only at close.
        if (::close(fd) != 0 && ok) {
            error = errno;
            step = "close";
            ok = false;
        }
        // rename swaps the name in one step, so readers see the old file or the new one. It works
        // only within one file system, which is why the temporary sits beside the target.
        if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
            error = errno;
            step = "rename";
            ok = false;
        }
        if (ok) {
            // The rename is durable only once the folder entry is on disk; the new content is already
            // in place, so a failure here is reported but the write counts.
            int syncError = 0;
            if (!syncFolder(folder, syncError)) {
                logf(
                    "Paths: wrote {} but could not sync its folder ({}); a power loss may bring back the old "
                    "content",
                    file.string(), errnoText(syncError));
            }
            return true;
        }
        ::unlink(temp.c_str());
    }
    warnf(
        "Paths: could not save {} ({} failed: {}); the previous file is kept. Check free space and that the "
        "folder is writable",
        file.string(), step, errnoText(error));
    return false;
}

bool Paths::writeFileAtomically(const fs::path& file, std::string_view data) {
    return writeFileAtomically(file, std::as_bytes(std::span<const char>(data.data(), data.size())));
}

std::optional<std::string> Paths::readFile(const fs::path& file) {
    // One below the maximum leaves room for the extra byte that readFileUpTo reserves and reads.
    return readFileUpTo(file, std::string().max_size() - 1);
}

std::optional<std::string> Paths::readFileUpTo(const fs::path& file, std::size_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Absence is an ordinary case, such as a first run, and stays silent.
        if (errno != ENOENT) warnf("Paths: cannot read {} ({})", file.string(), errnoText(errno));
        return std::nullopt;
    }
    std::string content;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        // The size is only a hint to avoid regrowth; the loop reads until the end or the limit,
        // even if the file changes meanwhile.
        content.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes) + 1);
    }
    char buffer[16384];
    while (content.size() <= maxBytes) {
        // With maxBytes 100, at most 101 bytes are collected. A result of 101 tells the caller
        // that the file is over the limit, while exactly 100 is still within it.
        const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - content.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            warnf("Paths: cannot read {} ({})", file.string(), errnoText(errno));
            ::close(fd);
            // Content read before the error is dropped, so a caller does not mistake a partial
            // file for a whole one.
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

}  // namespace engine

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The preference store: small typed values (32-bit ints, floats, texts) by case-sensitive key, kept in
/// one SQLite file. Every write is committed and synced before the call returns, so a crash or a kill
/// loses nothing that was written. A read answers its default when the key is absent or holds a value of
/// another type (an int read of a text answers the default, and the other way round).
///
/// A file that is damaged or not a store is moved aside (`<file>.corrupt-<n>`) and a fresh store is
/// started; when no file can be opened at all the store lives in memory for the run. Both are logged.
/// Main thread only.
class Prefs {
public:
    /// Opens or creates the store at `file`; never throws.
    explicit Prefs(const std::filesystem::path& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    /// Each write replaces the key's value and type. A write that fails (a full disk) logs and leaves the
    /// old value.
    void setInt(std::string_view key, int value);
    /// A NaN is refused with a log line: the store cannot hold it.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    /// True when the key holds a value of any type.
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    /// Every write is durable in the store's file when it returns; only a store another running game
    /// keeps in write-ahead mode has a log to fold in here, as an app about to be stopped in the
    /// background should. Answers false after logging why; the log then stays and is folded in later.
    bool flush();

    /// False when the store fell back to memory and nothing will outlive the run.
    bool isPersistent() const;
    /// The file the store was asked to open.
    const std::filesystem::path& file() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/AssetSource.h"

namespace engine::fs {

/// Assets read out of an app package: a zip archive whose entries are the assets folder's files
/// ("scenes/MainMenu.json"), stored or deflated, as an APK holds them under `assets/` (that prefix is
/// taken off when every entry has it). The central directory is read once when the package opens;
/// each read inflates one entry and checks its size and CRC. Every offset and length is checked
/// against the archive's size, so a damaged or hostile package gives errors, not crashes.
class AssetPackage final : public AssetSource {
public:
    /// Opens the archive at `file` (its bytes are kept in memory); throws LoadError naming the file
    /// and the fault when it is not a zip archive this reader takes.
    explicit AssetPackage(std::filesystem::path file);
    /// The same over bytes already in memory; `name` is used in messages.
    AssetPackage(std::string bytes, std::filesystem::path name);

    bool exists(std::string_view relative) const override;
    std::optional<std::string> read(std::string_view relative) const override;
    std::string describe(std::string_view relative) const override;
    const std::filesystem::path& root() const override { return m_file; }

    /// Number of files in the package.
    std::size_t fileCount() const { return m_entries.size(); }

    /// Largest entry the reader inflates (bytes); bigger ones are refused with a log line.
    static constexpr std::uint64_t kMaxEntryBytes = 256ull * 1024 * 1024;

private:
    struct Entry {
        std::uint16_t method = 0;  // 0 stored, 8 deflated
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t localHeader = 0;
    };
    void index();

    std::filesystem::path m_file;
    std::string m_bytes;
    std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace engine::fs

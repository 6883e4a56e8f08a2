/*
 * Serves files out of a zip archive whose bytes stay in memory. Both constructors end in index(),
 * which walks the central directory once and fills m_entries, keyed by normalized path. Lookups
 * normalize the requested path in the same way; read() then follows the entry to its local header
 * in m_bytes, copies or inflates the data and checks it. A fault in the directory throws LoadError
 * and no object comes into being, while a fault in one entry's data is logged and gives nullopt,
 * leaving the other entries readable.
 */
#include "platform/fs/AssetPackage.h"

#include <cstring>
#include <limits>

#include <zlib.h>

#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace engine::fs {
namespace {

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
// These three are the sizes of the fixed parts; names, extra fields and comments of varying length
// follow them, so each record needs a second bounds check.
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Little-endian fields of the archive; callers check `at + width <= size` first.
std::uint16_t u16(const std::string& b, std::size_t at) {
    // Without the casts to unsigned char, a byte of 0x80 or more could sign-extend and spoil the
    // upper bits. The bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t u32(const std::string& b, std::size_t at) {
    // The upper half is widened before the shift, since a 16-bit value would be promoted to int
    // and could overflow it.
    return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2)) << 16;
}

// True when `length` bytes from `at` lie within `size`. Subtracting instead of adding keeps large
// values from wrapping: at 90, length 20, size 100 compares 20 with 10 and fails.
bool fits(std::uint64_t at, std::uint64_t length, std::uint64_t size) { return at <= size && length <= size - at; }

}  // namespace

AssetPackage::AssetPackage(std::filesystem::path file) : m_file(std::move(file)) {
    std::optional<std::string> bytes = Paths::readFile(m_file);
    if (!bytes) throw LoadError(m_file.string() + ": the app package cannot be read");
    m_bytes = std::move(*bytes);
    index();
}

// `name` is not opened here; it labels messages and is what root() returns.
AssetPackage::AssetPackage(std::string bytes, std::filesystem::path name)
    : m_file(std::move(name)), m_bytes(std::move(bytes)) {
    index();
}

// Fills m_entries from the central directory or throws. Entries are gathered in a local map first,
// because the choice to drop the assets/ prefix needs all the names.
void AssetPackage::index() {
    const std::string& b = m_bytes;
    auto fail = [&](const std::string& why) {
        throw LoadError(m_file.string() + ": not a usable app package: " + why +
                        "; build it with tools/pack_assets.py");
    };
    if (b.size() < kEndOfDirectorySize) fail("too short for a zip archive");
    // The end record sits in the last 22 bytes plus a comment of at most 65535 bytes.
    std::size_t end = std::string::npos;
    // Lowest offset worth searching: for 100000 bytes it is 100000 - 22 - 65535 = 34443, and a
    // file shorter than the longest possible tail is searched from 0.
    const std::size_t lowest = b.size() > kEndOfDirectorySize + 0xffff ? b.size() - kEndOfDirectorySize - 0xffff : 0;
    // The decrement happens inside the test, so the first offset tried is size - 22 and `lowest`
    // itself is still tried, without the unsigned counter wrapping at 0.
    for (std::size_t at = b.size() - kEndOfDirectorySize + 1; at-- > lowest;) {
        // The signature could also occur by chance inside the comment, so the record must also
        // end, with its comment, exactly at the end of the file.
        if (u32(b, at) == kEndOfDirectory && at + kEndOfDirectorySize + u16(b, at + 20) == b.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) fail("no end-of-directory record");
    const std::uint16_t count = u16(b, end + 10);
    const std::uint32_t directorySize = u32(b, end + 12);
    const std::uint32_t directoryAt = u32(b, end + 16);
    // A single-file archive has zero for both disk numbers and the same entry count for this disk
    // as for the whole.
    if (u16(b, end + 4) != 0 || u16(b, end + 6) != 0 || u16(b, end + 8) != count) fail("a multi-part archive");
    // These values are zip64 markers, not real numbers. Refusing 0xffff also keeps the 16-bit loop
    // counter below its limit.
    if (count == 0xffff || directoryAt == 0xffffffffu) fail("a zip64 archive");
    if (!fits(directoryAt, directorySize, end)) fail("the directory lies outside the archive");

    std::unordered_map<std::string, Entry> entries;
    std::size_t at = directoryAt;
    for (std::uint16_t i = 0; i < count; ++i) {
        // The fixed part must fit before its fields are read; the variable part is checked further
        // down, once its lengths are known.
        if (!fits(at, kDirectoryEntrySize, end) || u32(b, at) != kDirectoryEntry)
            fail("directory entry " + std::to_string(i) + " is damaged");
        const std::uint16_t flags = u16(b, at + 8);
        Entry e;
        e.method = u16(b, at + 10);
        e.crc = u32(b, at + 16);
        e.compressedSize = u32(b, at + 20);
        e.size = u32(b, at + 24);
        const std::size_t nameLength = u16(b, at + 28);
        const std::size_t extraLength = u16(b, at + 30);
        const std::size_t commentLength = u16(b, at + 32);
        e.localHeader = u32(b, at + 42);
        if (!fits(at + kDirectoryEntrySize, nameLength + extraLength + commentLength, end)) {
            fail("directory entry " + std::to_string(i) + " runs past the directory");
        }
        std::string name = b.substr(at + kDirectoryEntrySize, nameLength);
        // Moves to the next record before the folder test, so that `continue` cannot leave `at` on
        // the same entry.
        at += kDirectoryEntrySize + nameLength + extraLength + commentLength;
        if (name.ends_with('/')) continue;  // a folder
        if (flags & 1u) fail("'" + name + "' is encrypted");
        if (e.method != kStored && e.method != kDeflated)
            fail("'" + name + "' uses compression method " + std::to_string(e.method) +
                 " (stored and deflated are read)");
        // Stored data is not transformed, so both sizes must agree; read() relies on this when it
        // checks compressedSize but copies `size` bytes.
        if (e.method == kStored && e.compressedSize != e.size) fail("stored entry '" + name + "' has two sizes");
        // File data comes before the directory, so the local header has to fit below directoryAt.
        // Its signature is left for read() to check.
        if (!fits(e.localHeader, kLocalHeaderSize, directoryAt)) fail("'" + name + "' starts outside the archive");
        const std::optional<std::string> path = normalize(name);
        if (!path) fail("entry name '" + name + "' leaves the package's root");
        // Duplicates are judged on the normalized path, so two spellings that normalize alike are
        // refused rather than one hiding the other.
        if (!entries.emplace(*path, e).second) fail("'" + name + "' is stored twice");
    }
    // An APK keeps the game's files under assets/; a package of the folder itself has them at the top.
    bool allUnderAssets = !entries.empty();
    // One file outside assets/ is enough to keep every name whole; an empty archive starts at
    // false and ends with no entries.
    for (const auto& [name, e] : entries) allUnderAssets = allUnderAssets && name.starts_with("assets/");
    if (allUnderAssets) {
        // Seven characters are "assets/", so "assets/scenes/A.json" becomes "scenes/A.json".
        // Removing the same prefix from distinct names cannot make two of them equal.
        for (auto& [name, e] : entries) m_entries.emplace(name.substr(7), e);
    } else {
        m_entries = std::move(entries);
    }
}

// Looks at the index alone, so a file can exist here and still fail in read() when its data is
// damaged. A path that does not normalize counts as missing.
bool AssetPackage::exists(std::string_view relative) const {
    const std::optional<std::string> path = normalize(relative);
    return path && m_entries.contains(*path);
}

std::optional<std::string> AssetPackage::read(std::string_view relative) const {
    const std::optional<std::string> path = normalize(relative);
    // A missing file gives nullopt without a log line; the damage cases below log the reason as
    // well.
    if (!path) return std::nullopt;
    const auto it = m_entries.find(*path);
    if (it == m_entries.end()) return std::nullopt;
    const Entry& e = it->second;
    const std::string& b = m_bytes;
    auto damaged = [&](const char* why) -> std::optional<std::string> {
        warnf("App package {}: '{}' cannot be read ({}); rebuild the package", m_file.string(), *path, why);
        return std::nullopt;
    };
    // Checked before any allocation, since `size` comes from the archive. It also keeps the later
    // narrowing to zlib's uInt within range.
    if (e.size > kMaxEntryBytes) return damaged("larger than the reader takes");
    if (!fits(e.localHeader, kLocalHeaderSize, b.size()) || u32(b, e.localHeader) != kLocalHeader)
        return damaged("no local header");
    // The local header has its own name and extra lengths, which may differ from the directory's.
    // A header at 100 with a 20-byte name and 4 extra bytes puts the data at 100 + 30 + 20 + 4 =
    // 154.
    const std::uint64_t dataAt =
        e.localHeader + kLocalHeaderSize + u16(b, e.localHeader + 26) + u16(b, e.localHeader + 28);
    if (!fits(dataAt, e.compressedSize, b.size())) return damaged("its data runs past the archive");
    std::string out;
    if (e.method == kStored) {
        out = b.substr(dataAt, e.size);
    } else {
        // The output gets its full declared size up front because inflate is called once with
        // Z_FINISH; a stream that needs more room does not reach Z_STREAM_END.
        out.resize(e.size);
        z_stream z{};
        // Negative window bits select raw deflate, as zip entries carry no zlib header or trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return damaged("zlib could not start");
        // zlib's input pointer is not const by default, though inflate does not write through it.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + dataAt));
        z.avail_in = static_cast<uInt>(e.compressedSize);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        const int result = inflate(&z, Z_FINISH);
        // Taken before inflateEnd, which also has to run ahead of the checks so that a damaged
        // entry does not leak the stream's state.
        const std::uint64_t produced = z.total_out;
        inflateEnd(&z);
        if (result != Z_STREAM_END || produced != e.size) return damaged("its deflated data is damaged");
    }
    // The checksum covers the uncompressed bytes, so stored and deflated entries share this check.
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
    if (static_cast<std::uint32_t>(crc) != e.crc) return damaged("its checksum does not match");
    return out;
}

// Builds a label for messages; the path is neither normalized nor looked up.
std::string AssetPackage::describe(std::string_view relative) const {
    return m_file.string() + ":" + std::string(relative);
}

}  // namespace engine::fs

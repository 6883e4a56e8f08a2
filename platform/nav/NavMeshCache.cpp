/*
 * Saves a built mesh as one flat binary file and reads it back. store() writes a fixed header and
 * then each tile with its size in front; load() reads the same fields in the same order through
 * Reader, so the two must change together. A file counts only if its magic, version and hash match
 * and its last byte is used up exactly; otherwise the caller gets an empty mesh and false.
 */
#include "platform/nav/NavMeshCache.h"

#include <cstring>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace engine::nav {
namespace {

// Recast rounds differently where the processor fuses multiply-adds, so a mesh built on one processor
// differs from one built for the same geometry on another; x86-64 and aarch64 builds sharing a cache
// folder (a cross build's tests under qemu) keep their meshes apart, or one's runs would depend on which
// of them built first.
#if defined(__aarch64__)
constexpr const char* kProcessor = "aarch64";
#elif defined(__x86_64__)
constexpr const char* kProcessor = "x86_64";
#else
constexpr const char* kProcessor = "other";
#endif

// Listed as single characters so that there is no terminating zero and sizeof gives exactly the
// bytes written.
constexpr char kMagic[8] = {'V', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
// Raise this whenever the layout written by store() changes, so that load() turns older files
// away.
constexpr std::uint32_t kFormatVersion = 1;

// Appends the raw bytes of `v`, so T must be trivially copyable. Callers pass single numbers, not
// structs, which keeps padding out of the file.
template <class T>
void put(std::string& out, const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// A cursor over bytes it does not own: the string behind the view must outlive it. A failed get()
// leaves the position and the target unchanged.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    template <class T>
    bool get(T& v) {
        // `m_pos` never passes the end, so the subtraction cannot wrap, whereas adding a huge size
        // read from a file to `m_pos` could.
        if (m_bytes.size() - m_pos < sizeof(T)) return false;
        std::memcpy(&v, m_bytes.data() + m_pos, sizeof(T));
        m_pos += sizeof(T);
        return true;
    }
    bool get(std::vector<std::uint8_t>& v, std::size_t size) {
        if (m_bytes.size() - m_pos < size) return false;
        v.assign(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos),
                 m_bytes.begin() + static_cast<std::ptrdiff_t>(m_pos + size));
        m_pos += size;
        return true;
    }
    bool atEnd() const { return m_pos == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

}  // namespace

// The hash is padded to 16 hex digits: 255 becomes 00000000000000ff.
std::filesystem::path NavMeshCache::fileFor(std::uint64_t hash) const {
    return m_folder / fmt::format("navmesh-{:016x}-{}.bin", hash, kProcessor);
}

bool NavMeshCache::load(std::uint64_t hash, NavMeshData& out) const {
    out = NavMeshData{};
    const auto file = fileFor(hash);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    const std::optional<std::string> bytes = Paths::readFile(file);
    if (!bytes) return false;
    Reader in(*bytes);
    char magic[8];
    std::uint32_t version = 0, tileCount = 0;
    std::uint64_t storedHash = 0;
    // The chain stops at the first mismatch, so fields of an unknown layout are not interpreted.
    // The tile count is checked against maxTiles before any tile is read.
    bool ok = in.get(magic) && std::memcmp(magic, kMagic, sizeof(kMagic)) == 0 && in.get(version) &&
              version == kFormatVersion && in.get(storedHash) && storedHash == hash && in.get(out.origin.x) &&
              in.get(out.origin.y) && in.get(out.origin.z) && in.get(out.tileWidth) && in.get(out.tileDepth) &&
              in.get(out.maxTiles) && in.get(out.maxPolysPerTile) && in.get(tileCount) &&
              tileCount <= static_cast<std::uint32_t>(out.maxTiles);
    for (std::uint32_t i = 0; ok && i < tileCount; ++i) {
        NavMeshData::Tile tile;
        std::uint32_t size = 0;
        ok = in.get(tile.x) && in.get(tile.z) && in.get(size) && in.get(tile.bytes, size);
        if (ok) out.tiles.push_back(std::move(tile));
    }
    ok = ok && in.atEnd();
    if (!ok) {
        logf("Navigation: ignoring the damaged mesh cache {}; the mesh is rebuilt", file.string());
        // `out` may already hold header fields and some tiles by now.
        out = NavMeshData{};
    }
    return ok;
}

bool NavMeshCache::store(std::uint64_t hash, const NavMeshData& data) const {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    // `ec` is tested because create_directories() also returns false when the folder already
    // exists.
    if (ec) {
        logf("Navigation: cannot create the cache folder {} ({}); the mesh will be rebuilt next time",
             m_folder.string(), ec.message());
        return false;
    }
    // The header takes 52 bytes and each tile 12 plus its blob, so a mesh with one 100-byte tile
    // makes a file of 164 bytes.
    std::string out;
    out.append(kMagic, sizeof(kMagic));
    put(out, kFormatVersion);
    put(out, hash);
    put(out, data.origin.x);
    put(out, data.origin.y);
    put(out, data.origin.z);
    put(out, data.tileWidth);
    put(out, data.tileDepth);
    put(out, data.maxTiles);
    put(out, data.maxPolysPerTile);
    put(out, static_cast<std::uint32_t>(data.tiles.size()));
    for (const NavMeshData::Tile& tile : data.tiles) {
        put(out, tile.x);
        put(out, tile.z);
        put(out, static_cast<std::uint32_t>(tile.bytes.size()));
        out.append(reinterpret_cast<const char*>(tile.bytes.data()), tile.bytes.size());
    }
    return Paths::writeFileAtomically(fileFor(hash), std::string_view(out));
}

}  // namespace engine::nav

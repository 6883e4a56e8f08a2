/*
 * Reads and replaces whole save files, with a size limit on reading and an atomic write.
 */
#include "progression/SaveFiles.h"

#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace game {

std::optional<std::string> readSaveFile(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports a missing file without throwing, and asking for the size
    // first keeps an oversized file out of memory.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;  // absent (or not a regular file): the caller treats it as missing
    if (size > kMaxSaveFileBytes) {
        engine::logf("{} is {} bytes, more than a save file holds; it is left alone and not read", file.string(), size);
        return std::nullopt;
    }
    return engine::Paths::readFile(file);
}

bool writeSaveFile(const std::filesystem::path& file, std::string_view bytes) {
    return engine::Paths::writeFileAtomically(file, bytes);
}

}  // namespace game

/*
 * Reads, sets aside and replaces save files. inspectSaveFile reports what is at a path without
 * acting on it; the caller passes a problem to keepDamagedSave and writes a replacement through
 * writeSaveFile only once the damaged file is out of the way.
 */
#include "game/progression/SaveFiles.h"

#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace game {

SaveFileRead inspectSaveFile(const std::filesystem::path& file) {
    SaveFileRead r;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // A path whose status cannot be read is reported like a missing one, with no problem text.
    if (ec || !std::filesystem::exists(status)) return r;
    r.present = true;
    if (!std::filesystem::is_regular_file(status)) {
        r.problem = "it is not a regular file";
        return r;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        r.problem = "its size cannot be read (" + ec.message() + ")";
        return r;
    }
    // The limit itself is allowed: 65536 bytes are read, 65537 are refused.
    if (size > kMaxSaveFileBytes) {
        r.problem = std::to_string(size) + " bytes is more than a save file holds, so it was not read";
        return r;
    }
    r.bytes = engine::Paths::readFile(file);
    if (!r.bytes) r.problem = "it cannot be read";
    return r;
}

std::optional<std::string> readSaveFile(const std::filesystem::path& file) { return inspectSaveFile(file).bytes; }

bool keepDamagedSave(const std::filesystem::path& file, std::string_view problem, std::string_view instead) {
    std::string why;
    if (const std::optional<std::filesystem::path> aside = engine::Paths::moveAside(file, why)) {
        engine::logf("{} cannot be used ({}); it is kept as {} and {}", file.string(), problem, aside->string(),
                     instead);
        // The result decides whether LevelManager saves fresh progress to this path, so true must
        // mean the old file has really moved.
        return true;
    }
    engine::logf("{} cannot be used ({}) and could not be moved aside ({}); it is left in place", file.string(),
                 problem, why);
    return false;
}

bool writeSaveFile(const std::filesystem::path& file, std::string_view bytes) {
    return engine::Paths::writeFileAtomically(file, bytes);
}

}  // namespace game

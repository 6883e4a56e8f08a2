/*
 * Converts the level progress to and from the bytes of its save file. Writing and reading meet
 * only in the strings for the class and its four members, so a name changed on one side alone
 * makes the files written here unreadable.
 */
#include "game/progression/LevelData.h"

#include "game/progression/SaveFiles.h"
#include "platform/data/NrbfDocument.h"
#include "platform/data/NrbfWriter.h"

namespace game {

std::string LevelData::serialize() const {
    return engine::nrbf::Writer(std::string(kSaveLibraryName), "LevelData")
        .int32Array("Stars", Stars)
        .int32("highScore", highScore)
        .booleanArray("Levels", Levels)
        .boolean("IsGameStartedFirstTime", IsGameStartedFirstTime)
        .bytes();
}

std::optional<LevelData> LevelData::deserialize(std::string_view bytes) {
    const auto doc = engine::nrbf::Document::parse(bytes);
    const engine::nrbf::Object* o = doc.rootOfClass("LevelData");
    if (!o) return std::nullopt;
    auto stars = doc.int32ArrayMember(*o, "Stars");
    auto score = doc.int32Member(*o, "highScore");
    auto levels = doc.booleanArrayMember(*o, "Levels");
    auto first = doc.booleanMember(*o, "IsGameStartedFirstTime");
    // Presence is what counts, so a stored score of 0 or a false flag passes; one absent member
    // rejects the whole record.
    if (!stars || !score || !levels || !first) return std::nullopt;
    LevelData d;
    d.Stars = std::move(*stars);
    d.highScore = *score;
    d.Levels = std::move(*levels);
    d.IsGameStartedFirstTime = *first;
    return d;
}

}  // namespace game

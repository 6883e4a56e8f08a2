#pragma once

namespace engine {
class Prefs;
}

namespace game {

struct GameSettings;

/// The volumes the player chose, kept in the preference store across runs (floats 0..1). The menu
/// sliders change the shared "GameSettings" asset; these carry it over to the next run.
struct PlayerSettings {
    static constexpr const char* kMusicVolumeKey = "audio.musicVolume";
    static constexpr const char* kSfxVolumeKey = "audio.sfxVolume";

    /// Puts the stored volumes (clamped to 0..1) into `settings`; absent keys leave its values.
    static void applyStoredVolumes(const engine::Prefs& prefs, GameSettings& settings);
    /// Stores the asset's volumes; a value already stored is not written again.
    static void storeVolumes(engine::Prefs& prefs, const GameSettings& settings);
};

}  // namespace game

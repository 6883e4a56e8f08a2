#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// The kinds of designer input the fuzzers feed through the game's own loaders.
///   scene    — a scene file (assets/scenes/Fuzz.json), loaded and run for a few frames
///   template — a template file (assets/templates/Fuzz.json), instanced into a scene and run
///   asset    — a data asset, loaded as a material, an animator controller, a clip set and a model
///   script   — a play-test script, read and played on the physics demo scene
///   save     — a save file: the binary object reader with the level progress and the player records
///   adconfig — an ad configuration document, handed to the Reader and the sequencer (offline)
///   image    — the bytes of a promotion picture download: decode, the pop-up's cache, read back
///   i18n     — a localisation table (assets/i18n/<lang>.json) and texts that show its terms
///   recording — a --replay file, read and its tape replayed on the physics demo
///   cmdline  — a command line, one argument a line, parsed as the executable parses it
const std::vector<std::string>& kinds();
bool isKind(std::string_view kind);

enum class Outcome { Loaded, Rejected };

/// Runs one input of `kind` through the loaders as the binary would, in a fresh headless world with
/// the game's services, and answers whether it loaded or was refused with a load error (written to
/// `error` when not null). Any other failure (a crash, an uncaught exception, a hang, or a broken
/// property such as a save record that does not read back as written, which aborts) is the fault the
/// fuzzers look for, so nothing else is caught here.
Outcome runOne(std::string_view kind, const std::uint8_t* data, std::size_t size, std::string* error = nullptr);

/// The file extension of a kind's inputs (".json", ".xml", ".bin", ".png").
std::string_view extension(std::string_view kind);

/// The seed inputs of a kind: the game's own assets and the fixtures of the tests.
std::vector<std::string> seeds(std::string_view kind);

}  // namespace fuzz

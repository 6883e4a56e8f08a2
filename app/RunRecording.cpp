/*
 * Loads and saves run recordings as JSON. Loading narrows in stages: file size, nesting depth and
 * syntax, marker and version, the shape of the sections, the type of each known option, and last
 * the input tape, whose length is held against the options. Each stage leans on the ones before
 * it, so their order matters. Failures found here become engine::LoadError with the file's name in
 * front. Saving writes the same four top-level keys and checks nothing, so options must already
 * hold what loading requires.
 */
#include "app/RunRecording.h"

#include <cmath>
#include <fstream>

#include <fmt/format.h>

#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"

namespace app {
namespace {

// The recording's own fields are a few levels deep and a script's values at most 64 more; nesting far
// past that is damage or hostility, refused while parsing, before anything walks the tree recursively.
constexpr int kMaxDepth = 256;
// An hour in a window at 240 frames a second, each with its own frame time and a few events, is well
// under this.
constexpr std::size_t kMaxBytes = 128u << 20;

// Thrown from inside the parser callback. It does not derive from nlohmann's exceptions, so load
// can tell deep nesting from malformed JSON.
struct TooDeep {};

// Parses strictly (no comments, unlike readScript). The parser runs the callback while it reads,
// so the throw ends the work before a deep tree is built: depth 256 passes, 257 throws. Returning
// true keeps every value.
nlohmann::json parseBounded(const std::string& text) {
    const nlohmann::json::parser_callback_t refuseDeep = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) throw TooDeep{};
        return true;
    };
    return nlohmann::json::parse(text, refuseDeep);
}

// Each recorded option with the type it must have; "required" ones are written by every recording.
struct RecordedField {
    const char* name;
    nlohmann::json::value_t type;
    // When false the option may be absent, but if it is there its type is still checked.
    bool required;
    bool nullable;
};

// An option that is not listed here is neither checked nor dropped: load keeps the whole options
// object.
constexpr RecordedField kRecordedFields[] = {
    {"seed", nlohmann::json::value_t::number_unsigned, true, false},
    {"scene", nlohmann::json::value_t::string, true, false},
    {"level", nlohmann::json::value_t::number_unsigned, false, false},
    {"headless", nlohmann::json::value_t::boolean, false, false},
    {"assets", nlohmann::json::value_t::string, true, false},
    {"max_seconds", nlohmann::json::value_t::number_float, true, true},
    {"offline", nlohmann::json::value_t::boolean, false, false},
    {"ad_config_host", nlohmann::json::value_t::string, false, false},
    {"autoplay", nlohmann::json::value_t::boolean, false, false},
    {"touch", nlohmann::json::value_t::boolean, false, false},
    {"human", nlohmann::json::value_t::boolean, false, false},
    {"stopped_before_frame", nlohmann::json::value_t::boolean, false, false},
};

// Compares by meaning, not by nlohmann's exact storage type. A non-negative number may be stored
// as signed, and a float option may be written without a fraction: for number_unsigned, 5 passes
// while -1 and 5.0 fail; for number_float, 60 and 60.5 both pass.
bool hasType(const nlohmann::json& v, nlohmann::json::value_t type) {
    switch (type) {
        case nlohmann::json::value_t::number_unsigned:
            return v.is_number_unsigned() || (v.is_number_integer() && v.get<std::int64_t>() >= 0);
        case nlohmann::json::value_t::number_float: return v.is_number();
        default: return v.type() == type;
    }
}

// Wording for error messages. Everything without a case reads as "a text", so a new kind of type
// in kRecordedFields needs its own case here.
const char* typeName(nlohmann::json::value_t type) {
    switch (type) {
        case nlohmann::json::value_t::number_unsigned: return "a whole number >= 0";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::boolean: return "true or false";
        default: return "a text";
    }
}

// Expects `options` to be an object, which load has made sure of. Stops at the first option that
// fails, in table order.
void checkOptions(const nlohmann::json& options, const std::string& file) {
    for (const RecordedField& f : kRecordedFields) {
        if (!options.contains(f.name)) {
            if (f.required) throw engine::LoadError(fmt::format("{}: options: \"{}\" is missing", file, f.name));
            continue;
        }
        // Safe to index only after the contains test above: on a const json, operator[] with a
        // missing key is undefined behaviour.
        const nlohmann::json& v = options[f.name];
        if (f.nullable && v.is_null()) continue;
        if (!hasType(v, f.type)) {
            throw engine::LoadError(fmt::format("{}: options: \"{}\" must be {}{}, not {}", file, f.name,
                                                typeName(f.type), f.nullable ? " or null" : "", v.dump()));
        }
    }
    // Runs after the loop, which has proved that the key exists and holds a number or null. Null
    // skips the test; 0 and -1 are refused, and the negated form catches NaN too.
    if (const nlohmann::json& s = options["max_seconds"];
        s.is_number() && !(std::isfinite(s.get<double>()) && s.get<double>() > 0)) {
        throw engine::LoadError(fmt::format("{}: options: \"max_seconds\" must be positive, not {}", file, s.dump()));
    }
}

// A run stops at the first frame that reaches its length, so every frame before the last one starts
// inside it; a tape that goes on past that is not the recording of this run.
void checkTapeLength(const engine::input::InputTape& tape, const nlohmann::json& options, const std::string& file) {
    // Needs checkOptions to have run, since the key is read without a contains test. A null length
    // sets no limit.
    const nlohmann::json& maxSeconds = options["max_seconds"];
    if (!maxSeconds.is_number() || tape.frameTimes().empty()) return;
    const double length = maxSeconds.get<double>();
    double started = 0.0;
    // Sums all frame times but the last, which gives the moment the last frame starts. With a
    // length of 1 s, three frames of 0.5 s start the last at 1.0 and pass; four start it at 1.5
    // and are refused.
    for (std::size_t i = 0; i + 1 < tape.frameTimes().size(); ++i) started += tape.frameTimes()[i];
    // Slack in seconds, so that rounding in a long sum of doubles does not refuse a good tape.
    constexpr double kRounding = 1e-3;
    if (started >= length + kRounding) {
        throw engine::LoadError(fmt::format("{}: input tape: its {} frames run {:.3f} s, past the run's max_seconds {}",
                                            file, tape.frameTimes().size(), started, length));
    }
}

}  // namespace

RunRecording RunRecording::load(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::Paths::readFileUpTo(file, kMaxBytes);
    if (!text) throw engine::LoadError(file.string() + ": recording not found");
    // Exactly 128 MiB still passes; the shift by 20 turns the byte limit back into that figure for
    // the message.
    if (text->size() > kMaxBytes) {
        throw engine::LoadError(
            fmt::format("{}: a recording is at most {} MiB; this one is larger", file.string(), kMaxBytes >> 20));
    }
    nlohmann::json j;
    try {
        j = parseBounded(*text);
    } catch (const TooDeep&) {
        throw engine::LoadError(fmt::format("{}: nested more than {} levels deep", file.string(), kMaxDepth));
    } catch (const nlohmann::json::exception& e) {
        throw engine::LoadError(file.string() + ": malformed JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("velstrand_recording")) {
        throw engine::LoadError(file.string() + ": not a recording (written by velstrand --record)");
    }
    // Tested before the sections, because another version may lay them out differently. The value
    // may be of any type here, so dump prints it as it stands in the file.
    if (j["velstrand_recording"] != kVersion) {
        throw engine::LoadError(file.string() + ": a recording of another version (" + j["velstrand_recording"].dump() +
                                "; this build reads " + std::to_string(kVersion) + ")");
    }
    if (!j.contains("options") || !j["options"].is_object())
        throw engine::LoadError(file.string() + ": \"options\" must be an object");
    if (!j.contains("input")) throw engine::LoadError(file.string() + ": \"input\" is missing");
    // Absent and null must be told apart: operator[] on this non-const json would insert null for
    // a missing key, and the file would pass as a run without a script.
    if (!j.contains("script"))
        throw engine::LoadError(file.string() + ": \"script\" is missing (null for a run without one)");
    if (!j["script"].is_null() && !j["script"].is_array()) {
        throw engine::LoadError(file.string() + ": \"script\" must be a list of actions or null");
    }
    checkOptions(j["options"], file.string());
    RunRecording r;
    r.options = j["options"];
    r.script = j["script"];
    r.tape = engine::input::InputTape::fromJson(j["input"], file.string());
    // Comes last because it needs both the parsed tape and options already checked.
    checkTapeLength(r.tape, r.options, file.string());
    return r;
}

bool RunRecording::save(const std::filesystem::path& file) const {
    // A run without a script writes "script": null rather than leaving the key out, since load
    // insists on the key.
    const nlohmann::json j{
        {"velstrand_recording", kVersion}, {"options", options}, {"script", script}, {"input", tape.toJson()}};
    return engine::Paths::writeFileAtomically(file, j.dump(1) + "\n");
}

nlohmann::json RunRecording::readScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw engine::LoadError(file.string() + ": script file not found");
    try {
        // No callback, exceptions on, comments skipped. Only syntax is checked; whether the result
        // is a list of actions is left to the caller.
        return nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        throw engine::LoadError(file.string() + ": malformed JSON: " + e.what());
    }
}

}  // namespace app

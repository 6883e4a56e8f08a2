/*
 * Turns a recorded input tape into JSON and reads it back. Writing takes the tape as it stands,
 * while reading checks each entry before appending it and throws LoadError at the first bad one,
 * so a caller gets a complete tape or none. Both directions share the kind names and the field
 * names of each event, so a change on one side needs the same change on the other.
 */
#include "platform/input/InputTape.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/LoadError.h"
#include "platform/input/PlatformEvent.h"

namespace engine::input {
namespace {

// Indexed by the numeric value of TapeEvent::Kind, so the order must match the enum. `fromJson`
// compares against its own literals instead of this table; a new kind has to be added in both
// places.
constexpr const char* kKindNames[] = {"platform", "axis", "key", "clear", "pointer"};

// Raw bytes need not be valid UTF-8, which JSON text requires, hence hex. Reading each byte as
// unsigned keeps `c >> 4` within 0..15; a negative char would index before the digit table. Byte
// 0xAF becomes "af", high digit first.
std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        s += kDigits[c >> 4];
        s += kDigits[c & 15];
    }
    return s;
}

// Gives -1 for anything else, upper-case letters included, since `toHex` writes only lower case.
// 'b' gives 98 - 97 + 10 = 11.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

nlohmann::json InputTape::toJson() const {
    // Frame times run-length encoded: a headless run is one pair.
    nlohmann::json times = nlohmann::json::array();
    // The header has no increment because the body steps over a whole run. Times 0.5, 0.5, 0.25
    // become [2, 0.5] and [1, 0.25]. Only exactly equal floats merge, so expanding the runs
    // restores the same values.
    for (std::size_t i = 0; i < m_frameTimes.size();) {
        std::size_t n = 1;
        while (i + n < m_frameTimes.size() && m_frameTimes[i + n] == m_frameTimes[i]) ++n;
        times.push_back({n, m_frameTimes[i]});
        i += n;
    }
    nlohmann::json events = nlohmann::json::array();
    for (const TapeEvent& e : m_events) {
        nlohmann::json j{{"frame", e.frame}, {"kind", kKindNames[static_cast<int>(e.kind)]}};
        switch (e.kind) {
            case TapeEvent::Kind::Platform: j["bytes"] = toHex(e.platform); break;
            case TapeEvent::Kind::Axis:
                j["source"] = e.source;
                j["axis"] = e.name;
                j["value"] = e.value;
                break;
            case TapeEvent::Kind::Key:
                j["source"] = e.source;
                j["key"] = e.name;
                j["down"] = e.down;
                break;
            case TapeEvent::Kind::Clear: j["source"] = e.source; break;
            case TapeEvent::Kind::Pointer:
                j["id"] = e.id;
                j["x"] = e.position.x;
                j["y"] = e.position.y;
                j["down"] = e.down;
                break;
        }
        events.push_back(std::move(j));
    }
    return {{"frame_times", std::move(times)}, {"events", std::move(events)}};
}

InputTape InputTape::fromJson(const nlohmann::json& j, const std::string& file) {
    InputTape tape;
    // Always throws, so code after a failed check is never reached and may rely on what was
    // checked.
    auto fail = [&](const std::string& what) -> void {
        throw LoadError(fmt::format("{}: input tape: {}", file, what));
    };
    // The order of the tests matters: `j` is const, and `[]` on a const JSON object is undefined
    // for a missing key, so `contains` has to come first.
    if (!j.is_object() || !j.contains("frame_times") || !j["frame_times"].is_array() || !j.contains("events") ||
        !j["events"].is_array()) {
        fail("expected an object with the lists \"frame_times\" and \"events\"");
    }
    // A bound on the frames keeps a damaged count from asking for all memory: a day at 240 frames a second.
    constexpr std::uint64_t kMaxFrames = 24ull * 3600 * 240;
    // A window's frame can stall for seconds (a dragged window, a slow disk), never for minutes: the
    // runner would have been stopped as hung long before.
    constexpr float kMaxFrameSeconds = 60.f;
    for (const auto& run : j["frame_times"]) {
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() || !run[1].is_number()) {
            fail("a frame time entry is [count, seconds]");
        }
        const auto count = run[0].get<std::uint64_t>();
        const auto seconds = run[1].get<float>();
        // The finite test is needed on its own: comparisons with NaN are false, so NaN would slip
        // past both range tests.
        if (!std::isfinite(seconds) || seconds <= 0.f || seconds > kMaxFrameSeconds) {
            fail(fmt::format("a frame time must be seconds > 0 and at most {}, not {}", kMaxFrameSeconds,
                             run[1].dump()));
        }
        // Testing `count` alone first keeps the sum from wrapping: with 1000 frames held, a count
        // of 2^64 - 1 would add up to 999 and pass. The limit is 20,736,000 frames, checked before
        // the insert allocates anything.
        if (count > kMaxFrames || tape.m_frameTimes.size() + count > kMaxFrames) fail("too many frames");
        tape.m_frameTimes.insert(tape.m_frameTimes.end(), count, seconds);
    }
    // Starting at 0 also rejects a negative frame on the first event. Equal frames are allowed,
    // and such events keep their order in the list.
    std::int64_t lastFrame = 0;
    for (std::size_t i = 0; i < j["events"].size(); ++i) {
        const auto& e = j["events"][i];
        // Adds the event's position in the list, counted from 0, to the message and throws through
        // `fail`.
        auto bad = [&](const std::string& what) { fail(fmt::format("event {}: {}", i, what)); };
        if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || !e.contains("kind") ||
            !e["kind"].is_string()) {
            bad("expected an object with \"frame\" and \"kind\"");
        }
        TapeEvent t;
        t.frame = e["frame"].get<std::int64_t>();
        if (t.frame < lastFrame) bad("frames must not go back");
        lastFrame = t.frame;
        const std::string kind = e["kind"].get<std::string>();
        // This reader and the two after it test presence and type before reading, so a damaged
        // field is reported by its name and event instead of as a bare JSON library error.
        auto text = [&](const char* key) {
            if (!e.contains(key) || !e[key].is_string()) bad(fmt::format("\"{}\" must be a text", key));
            return e[key].get<std::string>();
        };
        auto number = [&](const char* key) {
            // Whole numbers count too, so a value written as 1 reads as 1.0.
            if (!e.contains(key) || !e[key].is_number()) bad(fmt::format("\"{}\" must be a number", key));
            return e[key].get<float>();
        };
        auto flag = [&](const char* key) {
            if (!e.contains(key) || !e[key].is_boolean()) bad(fmt::format("\"{}\" must be true or false", key));
            return e[key].get<bool>();
        };
        if (kind == "platform") {
            t.kind = TapeEvent::Kind::Platform;
            const std::string hex = text("bytes");
            // With an odd length the last high digit would have no partner in the loop below.
            if (hex.size() % 2 != 0) bad("\"bytes\" must be pairs of hex digits");
            for (std::size_t k = 0; k < hex.size(); k += 2) {
                const int hi = hexDigit(hex[k]), lo = hexDigit(hex[k + 1]);
                if (hi < 0 || lo < 0) bad("\"bytes\" must be lower-case hex digits");
                // "2f" gives 2 * 16 + 15 = 47. The sum lies within 0..255, and the cast keeps its
                // bit pattern for values above 127.
                t.platform += static_cast<char>(hi * 16 + lo);
            }
            // Well-formed hex can still spell an unusable event, so the decoded bytes get their
            // own check here, at load time, and not first during a replay.
            if (const std::string why = platformEventProblem(t.platform); !why.empty()) bad(why);
        } else if (kind == "axis") {
            t.kind = TapeEvent::Kind::Axis;
            t.source = text("source");
            t.name = text("axis");
            t.value = number("value");
        } else if (kind == "key") {
            t.kind = TapeEvent::Kind::Key;
            t.source = text("source");
            t.name = text("key");
            t.down = flag("down");
        } else if (kind == "clear") {
            t.kind = TapeEvent::Kind::Clear;
            t.source = text("source");
        } else if (kind == "pointer") {
            t.kind = TapeEvent::Kind::Pointer;
            if (!e.contains("id") || !e["id"].is_number_integer()) bad("\"id\" must be an integer");
            t.id = e["id"].get<int>();
            t.position = {number("x"), number("y")};
            t.down = flag("down");
        } else {
            // An unknown kind stops the load; skipping it would replay a different run without
            // notice.
            bad("unknown kind \"" + kind + "\" (platform, axis, key, clear or pointer)");
        }
        tape.m_events.push_back(std::move(t));
    }
    return tape;
}

}  // namespace engine::input

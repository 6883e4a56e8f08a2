/*
 * Reads keyframe clips from JSON and plays them onto scene objects. `fromJson` throws on bad
 * input, so the playing side can rely on curves in time order, a length above 0 and events inside
 * the clip. `bind` resolves the tracks to objects, `clipTime` folds a growing play time into the
 * clip, `apply` poses the objects at that time, and `eventsBetween` finds the events passed on the
 * way. Targets and tracks are matched by index, so a target list belongs to the clip that filled
 * it.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace engine::anim {
namespace {

// Errors read like "where: tracks[0].part: expected a child path". It never returns, so code after
// a failed check can rely on what was checked.
[[noreturn]] void fail(std::string_view where, std::string_view field, std::string_view what) {
    throw LoadError(fmt::format("{}: {}: {}", where, field, what));
}

// Refusing unknown keys catches a misspelling such as "postion", which would otherwise leave the
// part still without a word.
void onlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, std::string_view where,
              std::string_view field) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            fail(where, field, fmt::format("unknown key '{}'", it.key()));
        }
    }
}

float number(const nlohmann::json& j, std::string_view where, std::string_view field) {
    if (!j.is_number()) fail(where, field, "expected a number");
    const float v = j.get<float>();
    // A value such as 1e40 fits JSON's double but becomes infinity as a float, and would spoil
    // every pose computed from it.
    if (!std::isfinite(v)) fail(where, field, "expected a finite number");
    return v;
}

Vec3 vector3(const nlohmann::json& j, std::string_view where, std::string_view field) {
    if (!j.is_array() || j.size() != 3) fail(where, field, "expected a list of 3 numbers");
    return {number(j[0], where, field), number(j[1], where, field), number(j[2], where, field)};
}

std::vector<AnimationClip::Key> readCurve(const nlohmann::json& j, std::string_view where, const std::string& field) {
    // An empty list is refused because `sample` reads the first and last key unchecked, and
    // `apply` takes an empty curve to mean that there is none.
    if (!j.is_array() || j.empty())
        fail(where, field, "expected a list of keys {\"time\": seconds, \"value\": [x, y, z]}");
    std::vector<AnimationClip::Key> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::string keyField = fmt::format("{}[{}]", field, i);
        const nlohmann::json& k = j[i];
        if (!k.is_object() || !k.contains("time") || !k.contains("value")) {
            fail(where, keyField, "expected {\"time\": seconds, \"value\": [x, y, z]}");
        }
        onlyKeys(k, {"time", "value"}, where, keyField);
        AnimationClip::Key key{number(k["time"], where, keyField + ".time"),
                               vector3(k["value"], where, keyField + ".value")};
        if (key.time < 0.f) fail(where, keyField + ".time", "a key cannot lie before the clip start");
        // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, the value
        // switches at 0.5 from the second key's to the third's.
        if (!keys.empty() && key.time < keys.back().time) fail(where, keyField + ".time", "keys must be in time order");
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

// Only "length" is required; what the JSON leaves out keeps the struct's defaults. The clip is
// built locally, so a throw leaves the caller with no half-read clip.
AnimationClip AnimationClip::fromJson(const nlohmann::json& j, std::string name, std::string_view where) {
    AnimationClip clip;
    clip.name = std::move(name);
    if (!j.is_object()) fail(where, "clip", "expected an object with \"length\", \"tracks\" and \"events\"");
    onlyKeys(j, {"length", "loop", "tracks", "events"}, where, "clip");
    if (!j.contains("length")) fail(where, "length", "every clip needs a length in seconds");
    clip.length = number(j["length"], where, "length");
    // Looping divides by the length, in `clipTime` and in `eventsBetween`, so zero must not get
    // through.
    if (clip.length <= 0.f) fail(where, "length", "must be above 0 seconds");
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) fail(where, "loop", "expected true or false");
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        const nlohmann::json& tracks = j["tracks"];
        if (!tracks.is_array()) fail(where, "tracks", "expected a list");
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const std::string field = fmt::format("tracks[{}]", i);
            const nlohmann::json& t = tracks[i];
            if (!t.is_object()) fail(where, field, "expected an object");
            onlyKeys(t, {"part", "position", "rotation", "scale"}, where, field);
            Track track;
            // Without "part" the path stays empty, and the track then moves the animated object
            // itself.
            if (t.contains("part")) {
                if (!t["part"].is_string()) fail(where, field + ".part", "expected a child path");
                track.part = t["part"].get<std::string>();
            }
            if (t.contains("position")) track.position = readCurve(t["position"], where, field + ".position");
            if (t.contains("rotation")) track.rotation = readCurve(t["rotation"], where, field + ".rotation");
            if (t.contains("scale")) track.scale = readCurve(t["scale"], where, field + ".scale");
            clip.tracks.push_back(std::move(track));
        }
    }
    if (j.contains("events")) {
        const nlohmann::json& events = j["events"];
        if (!events.is_array()) fail(where, "events", "expected a list");
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string field = fmt::format("events[{}]", i);
            const nlohmann::json& e = events[i];
            if (!e.is_object() || !e.contains("time") || !e.contains("method")) {
                fail(where, field, "expected {\"time\": seconds, \"method\": \"Name\", \"arg\": optional}");
            }
            onlyKeys(e, {"time", "method", "arg"}, where, field);
            Event event;
            event.time = number(e["time"], where, field + ".time");
            // Both ends are allowed: an event may lie exactly at 0 or exactly at the clip's
            // length.
            if (event.time < 0.f || event.time > clip.length) {
                fail(where, field + ".time", fmt::format("must lie within the clip (0 to {} s)", clip.length));
            }
            if (!e["method"].is_string() || e["method"].get<std::string>().empty()) {
                fail(where, field + ".method", "expected a method name");
            }
            event.method = e["method"].get<std::string>();
            if (e.contains("arg")) {
                const nlohmann::json& a = e["arg"];
                // An explicit null passes like a number or a text; booleans, lists and objects are
                // refused.
                if (!a.is_null() && !a.is_number() && !a.is_string()) {
                    fail(where, field + ".arg", "expected an int, a float or a text");
                }
                event.arg = argFromJson(a);
            }
            clip.events.push_back(std::move(event));
        }
        // The file may list events in any order. A stable sort keeps events with the same time in
        // the order they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    return clip;
}

// Finds the two keys around `time` and blends them by the share of the gap already passed. With 0
// at 1 s and 10 at 3 s, time 1.5 gives the share 0.5 / 2 = 0.25 and the value 2.5.
Vec3 AnimationClip::sample(const std::vector<Key>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The two returns above leave only times strictly between the first and last key, so `next` is
    // neither the beginning nor the end and `next - 1` exists.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.f) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

// For a length of 2 s, play time 5 gives 1 when looping and 2 when not. A looping clip at exactly
// 4 gives 0, so the end of a pass shows the first pose. The play time is a double to stay precise
// as it grows.
float AnimationClip::clipTime(double playTime, bool looping) const {
    if (playTime <= 0.0) return 0.f;
    if (looping) return static_cast<float>(std::fmod(playTime, static_cast<double>(length)));
    return static_cast<float>(std::min(playTime, static_cast<double>(length)));
}

void AnimationClip::bind(SceneObject& root, std::vector<Ref<SceneObject>>& targets, std::string_view owner) const {
    targets.clear();
    for (const Track& track : tracks) {
        SceneObject* target = &root;
        if (!track.part.empty()) {
            Transform* t = root.transform().find(track.part);
            target = t ? &t->object() : nullptr;
        }
        if (!target) {
            logf("{}: clip '{}' animates '{}', which is not below '{}'; that track is skipped", owner, name, track.part,
                 root.path());
        }
        // A missing part still gets an empty entry; without it, later targets would slip onto the
        // wrong tracks.
        targets.emplace_back(target);
    }
}

void AnimationClip::apply(const std::vector<Ref<SceneObject>>& targets, float clipSeconds) const {
    // The smaller count keeps the loop inside both lists if they differ in size.
    const std::size_t n = std::min(targets.size(), tracks.size());
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject* o = targets[i].get();
        // Empty when the part was not found by `bind` or its object has gone since.
        if (!o) continue;
        const Track& track = tracks[i];
        Transform& t = o->transform();
        // A property without a curve is left as it is, so other code can drive it.
        if (!track.position.empty()) t.setLocalPosition(sample(track.position, clipSeconds));
        // Angles are blended before the conversion to a rotation: halfway from 0 to 360 is 180.
        // Converted first, both keys would be the same rotation and nothing would turn.
        if (!track.rotation.empty()) t.setLocalRotation(euler(sample(track.rotation, clipSeconds)));
        if (!track.scale.empty()) t.setLocalScale(sample(track.scale, clipSeconds));
    }
}

// `out` receives pointers into this clip's `events`, valid only while that list is unchanged. They
// come in clip order even across a loop seam: for a 2 s clip with events at 0.2 and 1.8, the
// window 1.5 to 2.5 gives 0.2 first.
void AnimationClip::eventsBetween(double from, double to, bool looping, std::vector<const Event*>& out) const {
    // Written as a negation so that a NaN bound is turned away too, along with an empty or
    // backward window.
    if (!(to > from)) return;
    const double span = length;
    for (const Event& e : events) {
        if (looping) {
            // Counts the passes in which the event was already reached at each bound. For a 2 s
            // clip and an event at 0.5, the window 2 to 3 gives floor(0.75) = 0 and floor(1.25) =
            // 1, so it is given. Starting at exactly 2.5 gives 1 on both sides, so it is not
            // repeated.
            const double passesBefore = std::floor((from - e.time) / span);
            const double passesAfter = std::floor((to - e.time) / span);
            // A negative pass lies before play began and does not count. An event at time 0 is
            // reached on the first pass only if `from` is below 0, since the window excludes its
            // start.
            if (passesAfter > passesBefore && passesAfter >= 0.0) out.push_back(&e);
        } else if (from < e.time && e.time <= to) {
            out.push_back(&e);
        }
    }
}

}  // namespace engine::anim

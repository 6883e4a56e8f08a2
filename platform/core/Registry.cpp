/*
 * Keeps a description of each registered type and uses it to fill objects from JSON, copy them and
 * call their methods by name. Types must be added first; after that a lookup starts at the
 * object's own description and follows the base links, so the most derived entry wins. The stored
 * field readers do the decoding, with the helpers at the end for numbers, vectors, enumerations
 * and references. Bad data ends in LoadContext::fail, which throws with the location gathered so
 * far, while a failed call by name only logs.
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/core/Component.h"
#include "platform/core/JsonKeys.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {

// Built on first use, so registration code may run during static initialisation in any order. Only
// that construction is guarded by the language; adding types later takes no lock.
Registry& registry() {
    static Registry r;
    return r;
}

// Joins the known parts of the location, for example "a.json: object 'Root/Door': field
// 'levels[2].speed': expected a number". Because it throws, callers go on without checking a
// result.
void LoadContext::fail(std::string_view what) const {
    std::string msg = file.empty() ? std::string("(data)") : file;
    if (!objectPath.empty()) msg += ": object '" + objectPath + "'";
    if (!field.empty()) msg += ": field '" + field + "'";
    msg += ": ";
    msg += what;
    throw LoadError(msg);
}

// Remembers the old length before appending, and the destructor cuts back to it, also while an
// exception unwinds. Scopes on one context must therefore nest. An index gets no dot: "levels",
// "[2]", "speed" builds "levels[2].speed".
FieldScope::FieldScope(LoadContext& ctx, std::string_view name) : m_ctx(ctx), m_previousSize(ctx.field.size()) {
    if (!ctx.field.empty() && !name.starts_with('[')) ctx.field += '.';
    ctx.field += name;
}

// Searches the type itself before its bases, so a derived field hides a base field of the same
// name. The result points into the type's own vector and dies when that type is registered again.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName) return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == methodName) return &m;
        }
    }
    return nullptr;
}

// Compares addresses, which works because add keeps one description per name and reuses it. A type
// counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == &other) return true;
    }
    return false;
}

namespace {

template <class Member>
std::vector<std::string> collectNames(const TypeInfo* type, Member member) {
    std::vector<std::string> names;
    for (const TypeInfo* t = type; t; t = t->base) {
        for (const auto& entry : t->*member) names.push_back(entry.name);
    }
    // std::unique only drops neighbours, so the sort has to come first. Repeats arise when a
    // derived type registers a name its base also has.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace

std::vector<std::string> TypeInfo::fieldNames() const { return collectNames(this, &TypeInfo::fields); }
std::vector<std::string> TypeInfo::methodNames() const { return collectNames(this, &TypeInfo::methods); }

std::vector<std::string> EnumInfo::names() const {
    std::vector<std::string> out;
    for (const auto& [n, v] : values) out.push_back(n);
    return out;
}

std::string validNames(const std::vector<std::string>& names) {
    if (names.empty()) return "valid: none";
    return fmt::format("valid: {}", fmt::join(names, ", "));
}

std::vector<std::string> Registry::componentNames() const {
    std::vector<std::string> names;
    for (const auto& t : m_types) {
        if (t->isComponent) names.push_back(t->name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Returns a blank description for the caller to fill. A name already taken by the same type is
// cleared in place rather than replaced, so pointers held elsewhere, such as another type's base
// link, stay valid.
TypeInfo& Registry::add(const std::string& name, std::type_index type) {
    if (auto it = m_byName.find(name); it != m_byName.end()) {
        if (it->second->type != type) throw LoadError("type name '" + name + "' is registered twice");
        *it->second = TypeInfo{};  // re-registration (tests call registerAll more than once) starts afresh
        it->second->name = name;
        it->second->type = type;
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    m_byName[name] = &ref;
    m_byType[type] = &ref;
    // The description lives on the heap behind a unique_ptr, so its address, already stored in
    // both maps, survives growth of this vector.
    m_types.push_back(std::move(info));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

const EnumInfo* Registry::findEnum(std::type_index type) const {
    auto it = m_enums.find(type);
    return it == m_enums.end() ? nullptr : &it->second;
}

// A registered record also answers null, since it has no component factory. The new component
// remembers the description it was built from.
std::unique_ptr<Component> Registry::createComponent(std::string_view typeName) const {
    const TypeInfo* info = find(typeName);
    if (!info || !info->isComponent) return nullptr;
    auto c = info->createComponent();
    c->m_typeInfo = info;
    return c;
}

// typeid sees the dynamic type and the lookup is exact: an unregistered class answers null even
// when its base is registered.
const TypeInfo* Registry::typeOf(const Component& c) const { return find(typeid(c)); }

// nlohmann::json keeps object keys sorted, so fields are read in key order, not file order. A
// failure midway leaves the fields already read in place. Keys in skipKeys are neither read nor
// reported as unknown.
void Registry::readFields(const TypeInfo& type, void* owner, const nlohmann::json& fields, LoadContext& ctx,
                          std::initializer_list<std::string_view> skipKeys) const {
    if (!fields.is_object()) ctx.fail("expected an object of fields for " + type.name);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (std::string_view s : skipKeys) skip = skip || key == s;
        if (skip) continue;
        const FieldInfo* f = type.field(key);
        // Opened before the check below so that the error names the unknown key.
        FieldScope scope(ctx, key);
        if (!f) ctx.fail("unknown field of " + type.name + "; " + validNames(type.fieldNames()));
        f->read(owner, it.value(), ctx);
    }
}

void Registry::readComponent(Component& c, const nlohmann::json& fields, LoadContext& ctx,
                             std::initializer_list<std::string_view> skipKeys) const {
    const TypeInfo* type = c.typeInfo();
    if (!type) ctx.fail("component type is not registered");
    if (!fields.is_object()) ctx.fail("expected an object of fields for " + type->name);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const std::string& key = it.key();
        bool skip = false;
        for (std::string_view s : skipKeys) skip = skip || key == s;
        if (skip) continue;
        FieldScope scope(ctx, key);
        bool found = false;
        for (const TypeInfo* t = type; t && !found; t = t->base) {
            for (const FieldInfo& f : t->fields) {
                if (f.name != key) continue;
                // The reader belongs to level t, so it needs the address of that level's part of
                // the object, which may differ from the component's own address under multiple
                // inheritance. This is why the bases are walked here instead of using
                // TypeInfo::field.
                f.read(t->castComponent(&c), it.value(), ctx);
                found = true;
                break;
            }
        }
        if (!found) ctx.fail("unknown field of " + type->name + "; " + validNames(type->fieldNames()));
    }
}

void Registry::copyComponent(const Component& source, Component& destination, CopyContext& ctx) const {
    // castComponent takes a mutable pointer; the copy functions receive the source as const again.
    auto& src = const_cast<Component&>(source);
    for (const TypeInfo* t = source.typeInfo(); t; t = t->base) {
        void* s = t->castComponent(&src);
        void* d = t->castComponent(&destination);
        // A null cast means one side is not of this level's type, so that level is skipped while
        // its bases are still copied.
        if (!s || !d) continue;
        for (const FieldInfo& f : t->fields) f.copy(s, d, ctx);
    }
}

const MethodInfo* Registry::findMethod(const Component& c, std::string_view method) const {
    return c.typeInfo() ? c.typeInfo()->method(method) : nullptr;
}

bool Registry::call(Component& c, std::string_view method, const Arg& arg) const {
    const TypeInfo* type = c.typeInfo();
    for (const TypeInfo* t = type; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name != method) continue;
            Arg converted;
            // The first method with the name decides: if its argument does not fit, the call fails
            // without trying a base method of the same name. Converting into a separate Arg leaves
            // the caller's untouched.
            if (!convertArg(arg, m.arg, converted)) {
                logf("{}.{} takes {}", type->name, method, argKindName(m.arg));
                return false;
            }
            m.call(t->castComponent(&c), converted);
            return true;
        }
    }
    logf("{} has no method {}", type ? type->name : std::string("component"), method);
    return false;
}

// ---- codec helpers ----

const TypeInfo* registeredType(std::type_index type) { return registry().find(type); }
const EnumInfo* registeredEnum(std::type_index type) { return registry().findEnum(type); }

void readRecordFields(const TypeInfo& type, void* owner, const nlohmann::json& j, LoadContext& ctx) {
    registry().readFields(type, owner, j, ctx);
}

// Unlike copyComponent, it makes no cast per level: base fields get the same two addresses as the
// derived ones.
void copyRecordFields(const TypeInfo& type, const void* source, void* destination, CopyContext& ctx) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const FieldInfo& f : t->fields) f.copy(source, destination, ctx);
    }
}

float readNumber(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number");
    const double d = j.get<double>();
    // Checked as a double because narrowing a value beyond float's range is undefined; 1e39 fails
    // here. NaN needs isfinite, as it compares false with any limit.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        ctx.fail("the number is out of range");
    }
    return static_cast<float>(d);
}

std::int64_t readInteger(const nlohmann::json& j, LoadContext& ctx, std::int64_t min, std::int64_t max) {
    if (!j.is_number_integer()) ctx.fail("expected a whole number");
    // Values above the signed 64-bit range must be caught while unsigned: 18446744073709551615
    // would otherwise turn into -1 and could pass the range check. A number written as 3.0 is a
    // float to the parser and is refused above.
    const bool tooLarge = j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    const std::int64_t v = tooLarge ? max : j.get<std::int64_t>();
    if (tooLarge || v < min || v > max) ctx.fail(fmt::format("expected a whole number from {} to {}", min, max));
    return v;
}

Vec4 readVector(const nlohmann::json& j, LoadContext& ctx, int size) {
    if (!j.is_array() || static_cast<int>(j.size()) != size)
        ctx.fail(fmt::format("expected a list of {} numbers", size));
    // Components past size stay 0; size may be at most 4.
    Vec4 v{0.f};
    for (int i = 0; i < size; ++i) v[i] = readNumber(j[static_cast<std::size_t>(i)], ctx);
    return v;
}

Quat readRotation(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_object() && j.contains("quat")) {
        const Vec4 q = readVector(j["quat"], ctx, 4);
        // The data lists x, y, z, w but the constructor takes w first, so [0, 0, 0, 1] is the
        // identity. Normalising absorbs rounding in hand-written values.
        return glm::normalize(Quat{q.w, q.x, q.y, q.z});
    }
    return euler(Vec3(readVector(j, ctx, 3)));
}

int readEnum(const nlohmann::json& j, LoadContext& ctx, const EnumInfo* info) {
    if (j.is_number_integer()) {
        const int v =
            static_cast<int>(readInteger(j, ctx, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        // Without a registered enumeration a number is taken as it is, whereas a name cannot be
        // resolved and fails below.
        if (!info) return v;
        for (const auto& [n, value] : info->values) {
            if (value == v) return v;
        }
        ctx.fail(fmt::format("{} is not a value of {}; {}", v, info->name, validNames(info->names())));
    }
    if (!j.is_string()) ctx.fail("expected an enumeration name or number");
    if (!info) ctx.fail("this enumeration has no registered names");
    const std::string name = j.get<std::string>();
    for (const auto& [n, v] : info->values) {
        if (n == name) return v;
    }
    ctx.fail("'" + name + "' is not a value of " + info->name + "; " + validNames(info->names()));
}

namespace {

// Accepts a bare string or an object holding the string under key. The contains test must come
// before the indexing, because reading a missing key of a const json object is undefined.
std::string refPath(const nlohmann::json& j, LoadContext& ctx, const char* key) {
    if (j.is_string()) return j.get<std::string>();
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) {
        ctx.fail(std::string("expected {\"") + key + "\": \"...\"}");
    }
    return j[key].get<std::string>();
}

}  // namespace

// An "asset" key selects a template from the world; everything else is looked up as a scene path,
// a bare string included. The two forms do not mix: "component" is accepted beside "ref" but
// rejected beside "asset".
SceneObject* resolveObjectRef(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_object() && j.contains("asset")) {
        rejectUnknownKeys(j, {"asset"}, ctx);
        const std::string path = refPath(j, ctx, "asset");
        if (!ctx.world) ctx.fail("templates cannot be referenced here");
        SceneObject* t = ctx.world->templateObject(path);
        if (!t) ctx.fail("unknown template '" + path + "'");
        return t;
    }
    rejectUnknownKeys(j, {"ref", "component"}, ctx);
    const std::string path = refPath(j, ctx, "ref");
    // With no resolver set, each path fails as unknown.
    SceneObject* o = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    if (!o) ctx.fail("unknown reference '" + path + "'");
    return o;
}

Component* resolveComponentRef(const nlohmann::json& j, LoadContext& ctx, const TypeInfo* wanted,
                               const std::function<bool(Component*)>& accepts) {
    SceneObject* o = resolveObjectRef(j, ctx);
    // An explicit "component" name replaces the wanted type for the search, but accepts still has
    // the last word, so a name the field cannot hold finds nothing.
    const TypeInfo* named = wanted;
    if (j.is_object() && j.contains("component")) {
        if (!j["component"].is_string()) ctx.fail("\"component\" must name a component type");
        const std::string typeName = j["component"].get<std::string>();
        named = registry().find(typeName);
        if (!named || !named->isComponent) {
            ctx.fail("unknown component type '" + typeName + "'; " + validNames(registry().componentNames()));
        }
    }
    // The first match in component order wins, and isA lets a derived component satisfy a base
    // name. Components without a description are passed over only when a type is being asked for.
    for (const auto& c : o->components()) {
        if (named && !c->typeInfo()) continue;
        if (named && !c->typeInfo()->isA(*named)) continue;
        if (accepts(c.get())) return c.get();
    }
    ctx.fail(fmt::format("object '{}' has no {} component", o->path(), named ? named->name : std::string("such")));
}

std::shared_ptr<void> resolveAssetRef(const nlohmann::json& j, LoadContext& ctx, std::type_index type) {
    rejectUnknownKeys(j, {"asset"}, ctx);
    const std::string path = j.is_string() ? j.get<std::string>() : refPath(j, ctx, "asset");
    if (!ctx.world) ctx.fail("assets cannot be referenced here");
    try {
        return ctx.world->assets().load(type, path);
    } catch (const LoadError& e) {
        // Fails again through this context so that the message gives the referring file, object
        // and field as well as the asset's own error. Other exception types pass through
        // unchanged.
        ctx.fail(std::string("asset '") + path + "': " + e.what());
    }
}

}  // namespace engine

/*
 * Turns member pointers into the type-erased readers, copiers and callers that a `TypeInfo` holds.
 * `Describe<T>::field` picks the `FieldCodec` of the member's type at compile time and wraps it in
 * lambdas taking `void*`, so loading and copying need not know T. Lists hand their elements to the
 * element type's codec, and a record goes back through the registry to its own field list, which
 * is how nested data is handled. Bad data is reported through `LoadContext::fail`, and the codecs
 * rely on that call not returning.
 */
#pragma once

// Field codecs and the `Describe<T>` builder through which a type lists its designer fields and
// bindable methods. Included by Registry.h; not meant to be included on its own.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

namespace engine {

class Component;
class SceneObject;

// Reference and asset resolution, shared by every codec (defined in Registry.cpp).
SceneObject* resolveObjectRef(const nlohmann::json& j, LoadContext& ctx);
// `wanted` is null when the type asked for is not registered; `accepts` tests the component
// itself, so it does not depend on registration.
Component* resolveComponentRef(const nlohmann::json& j, LoadContext& ctx, const TypeInfo* wanted,
                               const std::function<bool(Component*)>& accepts);
std::shared_ptr<void> resolveAssetRef(const nlohmann::json& j, LoadContext& ctx, std::type_index type);
const TypeInfo* registeredType(std::type_index type);
const EnumInfo* registeredEnum(std::type_index type);
void readRecordFields(const TypeInfo& type, void* owner, const nlohmann::json& j, LoadContext& ctx);
void copyRecordFields(const TypeInfo& type, const void* source, void* destination, CopyContext& ctx);
/// A number that fits a float; fails the load for a non-number or one out of range (1e39).
float readNumber(const nlohmann::json& j, LoadContext& ctx);
/// A whole number within [min, max]; fails the load otherwise.
std::int64_t readInteger(const nlohmann::json& j, LoadContext& ctx, std::int64_t min, std::int64_t max);
// Returns a `Vec4` whatever the `size`; the codecs for `Vec2` and `Vec3` narrow the result.
Vec4 readVector(const nlohmann::json& j, LoadContext& ctx, int size);
Quat readRotation(const nlohmann::json& j, LoadContext& ctx);
int readEnum(const nlohmann::json& j, LoadContext& ctx, const EnumInfo* info);

/// How one C++ type is read from designer JSON and copied when a template is instantiated.
/// The primary template covers numbers, bools, enums and registered records.
template <class T, class Enable = void>
struct FieldCodec {
    static void read(T& value, const nlohmann::json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) ctx.fail("expected true or false");
            value = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            using Limits = std::numeric_limits<T>;
            // The limits are compared as unsigned numbers so that 64-bit types work: the maximum
            // of `std::uint64_t` does not fit the signed type, so it is lowered to
            // 9223372036854775807, while `std::uint8_t` keeps its 255.
            constexpr std::int64_t kMax = static_cast<std::uint64_t>(Limits::max()) >
                                                  static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                                              ? std::numeric_limits<std::int64_t>::max()
                                              : static_cast<std::int64_t>(Limits::max());
            // The range is checked before the cast, so a value cannot wrap: 300 for a
            // `std::uint8_t` fails the load instead of becoming 44.
            value = static_cast<T>(readInteger(j, ctx, static_cast<std::int64_t>(Limits::min()), kMax));
        } else if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(readNumber(j, ctx));
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(readEnum(j, ctx, registeredEnum(typeid(T))));
        } else {
            const TypeInfo* info = registeredType(typeid(T));
            if (!info) ctx.fail("the record type of this field is not registered");
            readRecordFields(*info, &value, j, ctx);
        }
    }
    static void copy(const T& source, T& destination, CopyContext& ctx) {
        // The assignment comes first and carries over members the type does not list. The listed
        // fields of a registered record are then copied again through their codecs, which remaps
        // any `Ref` among them. In the opposite order the assignment would overwrite the remapped
        // references.
        destination = source;
        if constexpr (std::is_class_v<T>) {
            if (const TypeInfo* info = registeredType(typeid(T))) copyRecordFields(*info, &source, &destination, ctx);
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& value, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a text");
        value = j.get<std::string>();
    }
    static void copy(const std::string& s, std::string& d, CopyContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& v, const nlohmann::json& j, LoadContext& ctx) { v = Vec2(readVector(j, ctx, 2)); }
    static void copy(const Vec2& s, Vec2& d, CopyContext&) { d = s; }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, const nlohmann::json& j, LoadContext& ctx) { v = Vec3(readVector(j, ctx, 3)); }
    static void copy(const Vec3& s, Vec3& d, CopyContext&) { d = s; }
};
template <>
struct FieldCodec<Vec4> {
    static void read(Vec4& v, const nlohmann::json& j, LoadContext& ctx) { v = readVector(j, ctx, 4); }
    static void copy(const Vec4& s, Vec4& d, CopyContext&) { d = s; }
};
template <>
struct FieldCodec<Quat> {
    static void read(Quat& q, const nlohmann::json& j, LoadContext& ctx) { q = readRotation(j, ctx); }
    static void copy(const Quat& s, Quat& d, CopyContext&) { d = s; }
};

template <class U>
struct FieldCodec<std::vector<U>> {
    static void read(std::vector<U>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list");
        // Clearing before resizing gives each element its default value, so nothing from an
        // earlier content of the list shows through.
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Marks the position while one element is read: the third entry is read under "[2]".
            FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            // `std::vector<bool>` returns a proxy instead of a `bool&`, so the value is read into
            // a local and then stored.
            if constexpr (std::is_same_v<U, bool>) {
                bool b = false;
                FieldCodec<bool>::read(b, j[i], ctx);
                v[i] = b;
            } else {
                FieldCodec<U>::read(v[i], j[i], ctx);
            }
        }
    }
    static void copy(const std::vector<U>& s, std::vector<U>& d, CopyContext& ctx) {
        // Sized first and filled element by element, because a plain assignment of the list would
        // skip the element codec and with it the remapping of references.
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            if constexpr (std::is_same_v<U, bool>) {
                d[i] = s[i];
            } else {
                FieldCodec<U>::copy(s[i], d[i], ctx);
            }
        }
    }
};

template <class U, std::size_t N>
struct FieldCodec<std::array<U, N>> {
    static void read(std::array<U, N>& v, const nlohmann::json& j, LoadContext& ctx) {
        // A shorter list is accepted and leaves the remaining entries as they were: two values for
        // an array of four set entries 0 and 1, and entries 2 and 3 keep what they held.
        if (!j.is_array() || j.size() > N) ctx.fail("expected a list of at most " + std::to_string(N) + " entries");
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, "[" + std::to_string(i) + "]");
            FieldCodec<U>::read(v[i], j[i], ctx);
        }
    }
    static void copy(const std::array<U, N>& s, std::array<U, N>& d, CopyContext& ctx) {
        for (std::size_t i = 0; i < N; ++i) FieldCodec<U>::copy(s[i], d[i], ctx);
    }
};

/// `{"ref": "path"}` (optionally with `"component": "Type"`), or `{"asset": "templates/Name"}`; null is empty.
template <class U>
struct FieldCodec<Ref<U>> {
    static void read(Ref<U>& r, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            r.reset();
            return;
        }
        if constexpr (std::is_same_v<U, SceneObject>) {
            r = Ref<U>(resolveObjectRef(j, ctx));
        } else {
            // The predicate uses `dynamic_cast`, so U may also be a base class of the component's
            // actual type. The second cast is needed to get the pointer as a U; a null component
            // gives an empty reference.
            Component* c = resolveComponentRef(j, ctx, registeredType(typeid(U)),
                                               [](Component* c) { return dynamic_cast<U*>(c) != nullptr; });
            r = Ref<U>(dynamic_cast<U*>(c));
        }
    }
    // Goes through `remap` instead of copying the pointer, so that the copy context decides which
    // object the new reference names.
    static void copy(const Ref<U>& s, Ref<U>& d, CopyContext& ctx) { d = Ref<U>(ctx.remap(s.get())); }
};

/// A shared data asset: `{"asset": "resources/GameSettings"}` (or the path as a plain text); null is none.
template <class U>
struct FieldCodec<std::shared_ptr<U>> {
    static void read(std::shared_ptr<U>& p, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            p.reset();
            return;
        }
        // The cast is unchecked: it relies on `resolveAssetRef` answering with an object of the
        // type passed to it, or with null.
        p = std::static_pointer_cast<U>(resolveAssetRef(j, ctx, typeid(U)));
    }
    // The copy shares the asset with its source, so a change made through one holder is seen by
    // the others.
    static void copy(const std::shared_ptr<U>& s, std::shared_ptr<U>& d, CopyContext&) { d = s; }
};

namespace detail {
// `bool` is tested first because it also counts as an integral type and would otherwise be
// reported as Int. The condition of the final assertion depends on A, so it fires just for an
// unsupported argument type and not whenever the header is compiled.
template <class A>
constexpr ArgKind argKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::Text;
    else static_assert(sizeof(A) == 0, "bindable methods take no argument or one bool, number or text");
}

// Counterpart of `argKindOf`, with the branches in the same order: a method taking a `short` has
// kind Int and finds its value stored as `int`. If the argument holds another alternative,
// `std::get` throws. A `std::string_view` parameter points into the text held by `a`, so the
// called method must not keep it.
template <class A>
decltype(auto) argAs(const Arg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return std::get<bool>(a);
    else if constexpr (std::is_integral_v<D>) return static_cast<D>(std::get<int>(a));
    else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(std::get<float>(a));
    else return D(std::get<std::string>(a));
}
}  // namespace detail

/// Lists a type's designer fields and bindable methods for the registry.
template <class T>
class Describe {
public:
    // Keeps references and fills `info` in place, so both objects must outlive the builder.
    Describe(TypeInfo& info, Registry& registry) : m_info(info), m_registry(registry) {}

    template <class U>
    Describe& field(std::string name, U T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        // The lambda stores the member pointer and applies it to whichever object is passed in.
        // `owner` must be the address of the T itself, since a cast from `void*` cannot adjust for
        // a base class placed at another offset.
        f.read = [member](void* owner, const nlohmann::json& j, LoadContext& ctx) {
            FieldCodec<U>::read(static_cast<T*>(owner)->*member, j, ctx);
        };
        f.copy = [member](const void* s, void* d, CopyContext& ctx) {
            FieldCodec<U>::copy(static_cast<const T*>(s)->*member, static_cast<T*>(d)->*member, ctx);
        };
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    template <class R>
    Describe& method(std::string name, R (T::*fn)()) {
        // The `Arg` is ignored, and so is the method's return value.
        m_info.methods.push_back(
            {std::move(name), ArgKind::None, [fn](void* owner, const Arg&) { (static_cast<T*>(owner)->*fn)(); }});
        return *this;
    }
    template <class R, class A>
    Describe& method(std::string name, R (T::*fn)(A)) {
        // The kind is stored beside the lambda so that a caller can prepare a matching `Arg`
        // before the call.
        m_info.methods.push_back({std::move(name), detail::argKindOf<A>(), [fn](void* owner, const Arg& a) {
                                      (static_cast<T*>(owner)->*fn)(detail::argAs<A>(a));
                                  }});
        return *this;
    }

    /// Names the class-wide field holding the one surviving instance of a type whose later copies
    /// remove themselves: calls designers bound to such a copy go to that instance.
    Describe& liveInstance(Ref<T>& instance) {
        // Captures the field by reference and reads it at each call, so an instance set or
        // replaced after registration is found. The field must live as long as the `TypeInfo`.
        m_info.liveInstance = [&instance]() -> Component* { return instance.get(); };
        return *this;
    }

    /// Inherits the fields and methods of a registered base type B (register B first).
    template <class B>
    Describe& base() {
        static_assert(std::is_base_of_v<B, T>);
        // Links to the base's `TypeInfo` instead of copying its lists, which is why the base must
        // already be registered and its entry must stay at the same address. A second call
        // replaces the first link.
        const TypeInfo* b = m_registry.find(typeid(B));
        if (!b) throw LoadError("register the base type before " + m_info.name);
        m_info.base = b;
        return *this;
    }

    TypeInfo& info() { return m_info; }

private:
    TypeInfo& m_info;
    Registry& m_registry;
};

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Arg.h"
#include "platform/core/LoadError.h"

namespace engine {

class Component;
class Object;
class SceneObject;
class World;

/// Where a value being loaded comes from, for error messages and reference resolution.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    World* world = nullptr;
    /// Resolves a `{"ref": path}` inside the data being loaded; null when absent.
    std::function<SceneObject*(std::string_view path)> resolveObject;

    /// Throws a LoadError naming the file, the object path and the field.
    [[noreturn]] void fail(std::string_view what) const;
};

/// Pushes a field name onto a LoadContext for the duration of a scope ("levels[2].RoboTargets").
class FieldScope {
public:
    FieldScope(LoadContext& ctx, std::string_view name);
    ~FieldScope() { m_ctx.field.resize(m_previousSize); }

private:
    LoadContext& m_ctx;
    std::size_t m_previousSize;
};

/// Maps objects and components of a copied hierarchy to their copies.
struct CopyContext {
    std::unordered_map<const Object*, Object*> map;

    /// The copy of `original` when it lies inside the copied hierarchy, else `original` itself.
    template <class T>
    T* remap(T* original) const {
        if (!original) return nullptr;
        auto it = map.find(original);
        return it == map.end() ? original : static_cast<T*>(it->second);
    }
};

struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const nlohmann::json& value, LoadContext& ctx)> read;
    std::function<void(const void* source, void* destination, CopyContext& ctx)> copy;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* owner, const Arg& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<void>()> createRecord;
    /// The address of the registered type inside a component (null when the component is another type).
    std::function<void*(Component*)> castComponent;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    /// For a type whose later copies remove themselves in favour of the first: that surviving instance
    /// (null when there is none). A designer call bound to a removed copy is delivered to it.
    std::function<Component*()> liveInstance;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
    bool isA(const TypeInfo& other) const;
    /// The names of the fields and of the methods, the registered bases' included, sorted.
    std::vector<std::string> fieldNames() const;
    std::vector<std::string> methodNames() const;
};

/// "valid: a, b, c" (or "valid: none"): the tail of an error about a name that does not exist.
std::string validNames(const std::vector<std::string>& names);

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    /// The value names in their declared order.
    std::vector<std::string> names() const;
};

template <class T>
class Describe;

/// The type registry: how components and plain records are built from designer data, copied for
/// templates, and how their methods are called by name.
class Registry {
public:
    /// Registers a component type; calls `T::describe(Describe<T>&)` when T has one.
    template <class T>
    TypeInfo& component(const std::string& name);
    /// Registers a plain record (a struct nested in components or loaded as a data asset).
    template <class T>
    TypeInfo& record(const std::string& name);
    template <class E>
    void enumeration(std::string name, std::vector<std::pair<std::string, int>> values) {
        m_enums[typeid(E)] = EnumInfo{std::move(name), std::move(values)};
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const EnumInfo* findEnum(std::type_index type) const;

    /// The names of every registered component type, sorted.
    std::vector<std::string> componentNames() const;

    /// Creates a registered component by type name; null for an unknown name.
    std::unique_ptr<Component> createComponent(std::string_view typeName) const;
    /// The most derived registered description of a component's dynamic type.
    const TypeInfo* typeOf(const Component& c) const;

    /// Reads designer fields into a component or record; unknown fields fail the load.
    void readFields(const TypeInfo& type, void* owner, const nlohmann::json& fields, LoadContext& ctx,
                    std::initializer_list<std::string_view> skipKeys = {}) const;
    void readComponent(Component& c, const nlohmann::json& fields, LoadContext& ctx,
                       std::initializer_list<std::string_view> skipKeys = {}) const;
    /// Copies every registered field of `source` into `destination` (same type), remapping references.
    void copyComponent(const Component& source, Component& destination, CopyContext& ctx) const;

    /// Finds a method by name on the component's type (or its registered bases).
    const MethodInfo* findMethod(const Component& c, std::string_view method) const;
    /// Calls a registered method by name; logs and answers false when it does not exist or the
    /// argument does not fit.
    bool call(Component& c, std::string_view method, const Arg& arg = {}) const;

private:
    TypeInfo& add(const std::string& name, std::type_index type);

    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::unordered_map<std::string, TypeInfo*> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
    std::unordered_map<std::type_index, EnumInfo> m_enums;
};

/// The process-wide registry. Filled by the `register*` functions of each folder before the first load.
Registry& registry();

}  // namespace engine

#include "platform/core/Describe.h"

namespace engine {

template <class T>
TypeInfo& Registry::component(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "component types derive from engine::Component");
    TypeInfo& info = add(name, typeid(T));
    info.isComponent = true;
    info.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.castComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    Describe<T> d(info, *this);
    if constexpr (requires { T::describe(d); }) T::describe(d);
    return info;
}

template <class T>
TypeInfo& Registry::record(const std::string& name) {
    TypeInfo& info = add(name, typeid(T));
    info.createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    Describe<T> d(info, *this);
    if constexpr (requires { T::describe(d); }) T::describe(d);
    return info;
}

}  // namespace engine

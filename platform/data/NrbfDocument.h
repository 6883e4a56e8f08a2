#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/data/NrbfFormat.h"

namespace engine::nrbf {

enum class ReadStatus : std::uint8_t {
    Ok,
    Truncated,    ///< the bytes end inside a record or before the message end
    Malformed,    ///< a record, length, count, type or id that the format does not allow
    Unsupported,  ///< valid in the format but not something save files hold (remote calls, text arrays ...)
};

std::string_view toString(ReadStatus status);

/// One member value or array element.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::None;
    std::int64_t integer = 0;  ///< Boolean (0 or 1), the integer types, TimeSpan and DateTime ticks; UInt64 as its bits
    double real = 0.0;         ///< Single and Double
    std::string text;          ///< Char (UTF-8), Decimal (as written), String
    std::int32_t id = 0;       ///< Reference: the id of the object it names
};

struct Member {
    std::string name;
    /// Object for the members of a class record written without types.
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    Value value;
};

/// An object of the stream: a class instance, a string, or an array.
struct Object {
    enum class Kind : std::uint8_t { Class, String, PrimitiveArray, ObjectArray };
    Kind kind = Kind::Class;
    std::int32_t id = 0;

    // Class
    std::string className;
    std::string libraryName;  ///< empty for system classes
    std::vector<Member> members;

    // String
    std::string text;

    // Arrays
    std::vector<std::int32_t> lengths;      ///< one per dimension
    std::vector<std::int32_t> lowerBounds;  ///< one per dimension (zeros unless written)
    PrimitiveType elementType = PrimitiveType::None;
    std::string raw;              ///< PrimitiveArray: the elements' bytes as stored (fixed size each)
    std::vector<Value> elements;  ///< ObjectArray

    /// The member named `name`; null when the class has none.
    const Member* member(std::string_view name) const;
    /// True for a one-dimensional, zero-based array.
    bool isVector() const;
};

/// A parsed [MS-NRBF] stream. Accepts what a .NET or Mono binary formatter writes for plain data:
/// any library name, class records with or without member types, a class record that refers to an
/// earlier one's metadata by id, strings, primitive and object arrays (single or general), member
/// references in either direction, null objects and runs of them.
///
/// Every length and count is checked against the bytes left before anything is allocated, so a
/// truncated or hostile stream answers a status and never makes the reader hold more than a small
/// multiple of its own size. Nesting of inline records is limited.
class Document {
public:
    static constexpr int kMaxDepth = 32;

    static Document parse(std::span<const std::byte> bytes);
    static Document parse(std::string_view bytes);

    ReadStatus status() const { return m_status; }
    bool ok() const { return m_status == ReadStatus::Ok; }
    /// Why the stream was refused (with the byte offset); empty when it was read.
    const std::string& error() const { return m_error; }

    /// The object the stream header names as the root; null when the stream was refused.
    const Object* root() const;
    /// The root when it is an instance of exactly `className` (any library); null for anything else.
    const Object* rootOfClass(std::string_view className) const;
    const Object* object(std::int32_t id) const;

    // Typed members of a class object, for reading plain records. Each answers none when the member is
    // missing or holds another type.
    std::optional<std::int32_t> int32Member(const Object& o, std::string_view name) const;
    std::optional<float> singleMember(const Object& o, std::string_view name) const;
    std::optional<bool> booleanMember(const Object& o, std::string_view name) const;
    /// A member naming a one-dimensional array of Int32 (or Boolean); a null member answers an empty list.
    std::optional<std::vector<std::int32_t>> int32ArrayMember(const Object& o, std::string_view name) const;
    std::optional<std::vector<bool>> booleanArrayMember(const Object& o, std::string_view name) const;

private:
    friend class Parser;

    const Object* primitiveVector(const Object& o, std::string_view name, PrimitiveType type, bool& isNull) const;

    ReadStatus m_status = ReadStatus::Malformed;
    std::string m_error;
    std::int32_t m_rootId = 0;
    std::vector<std::unique_ptr<Object>> m_objects;
    std::unordered_map<std::int32_t, Object*> m_byId;
};

}  // namespace engine::nrbf

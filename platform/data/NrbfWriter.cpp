/*
 * Collects named members in memory and turns them into one binary stream. The adding methods
 * append to a shared member list and return the writer for chaining; no output is made until
 * bytes() is called. That call walks the list several times, since names, types, values and array
 * contents sit in separate stretches of the stream, and each walk must see the same order. It
 * changes no state, so it can be called again.
 */
#include "platform/data/NrbfWriter.h"

#include <bit>
#include <utility>

namespace engine::nrbf {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kLibraryId = 2;
// Arrays share one id space with the root and the library, so their ids start after both.
constexpr std::int32_t kFirstArrayId = 3;

void putByte(std::string& out, std::uint8_t b) { out.push_back(static_cast<char>(b)); }

// Shifting instead of copying memory gives low byte first on any host: 0x0102 becomes 02 01 00 00.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) putByte(out, static_cast<std::uint8_t>(v >> (8 * i)));
}

void putI32(std::string& out, std::int32_t v) { putU32(out, static_cast<std::uint32_t>(v)); }

void putRecord(std::string& out, RecordType t) { putByte(out, static_cast<std::uint8_t>(t)); }

/// A length-prefixed string: the UTF-8 byte count in 7-bit groups, low group first, then the bytes.
void putString(std::string& out, const std::string& s) {
    // 300 bytes gives AC 02: the low seven bits (0x2C) with the continuation bit set, then 300 >>
    // 7 = 2. An empty string is the single byte 0.
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
        putByte(out, static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    putByte(out, static_cast<std::uint8_t>(n));
    out += s;
}

}  // namespace

Writer::Writer(std::string libraryName, std::string className)
    : m_library(std::move(libraryName)), m_className(std::move(className)) {}

Writer& Writer::int32(std::string name, std::int32_t value) {
    Member m;
    m.name = std::move(name);
    m.primitive = PrimitiveType::Int32;
    m.intValue = value;
    m_members.push_back(std::move(m));
    return *this;
}

Writer& Writer::single(std::string name, float value) {
    Member m;
    m.name = std::move(name);
    m.primitive = PrimitiveType::Single;
    m.floatValue = value;
    m_members.push_back(std::move(m));
    return *this;
}

Writer& Writer::boolean(std::string name, bool value) {
    Member m;
    m.name = std::move(name);
    m.primitive = PrimitiveType::Boolean;
    m.boolValue = value;
    m_members.push_back(std::move(m));
    return *this;
}

// The values are copied, so the caller's storage need not outlive the call. Here `primitive` holds
// the element type.
Writer& Writer::int32Array(std::string name, std::span<const std::int32_t> values) {
    Member m;
    m.name = std::move(name);
    m.type = BinaryType::PrimitiveArray;
    m.primitive = PrimitiveType::Int32;
    m.ints.assign(values.begin(), values.end());
    m_members.push_back(std::move(m));
    return *this;
}

Writer& Writer::booleanArray(std::string name, const std::vector<bool>& values) {
    Member m;
    m.name = std::move(name);
    m.type = BinaryType::PrimitiveArray;
    m.primitive = PrimitiveType::Boolean;
    m.bools = values;
    m_members.push_back(std::move(m));
    return *this;
}

std::string Writer::bytes() const {
    std::string out;
    putRecord(out, RecordType::SerializedStreamHeader);
    putI32(out, kRootId);
    putI32(out, kHeaderId);
    putI32(out, 1);  // major version
    putI32(out, 0);  // minor version

    putRecord(out, RecordType::BinaryLibrary);
    putI32(out, kLibraryId);
    putString(out, m_library);

    putRecord(out, RecordType::ClassWithMembersAndTypes);
    putI32(out, kRootId);
    putString(out, m_className);
    putI32(out, static_cast<std::int32_t>(m_members.size()));
    for (const Member& m : m_members) putString(out, m.name);
    for (const Member& m : m_members) putByte(out, static_cast<std::uint8_t>(m.type));
    // One byte per member is enough because an inline primitive and a primitive array both take a
    // PrimitiveType as their extra type information. A member of another BinaryType would need its
    // own form here.
    for (const Member& m : m_members) putByte(out, static_cast<std::uint8_t>(m.primitive));
    putI32(out, kLibraryId);

    // Member values: primitives inline, arrays by reference, their records following the object.
    std::int32_t nextId = kFirstArrayId;
    for (const Member& m : m_members) {
        if (m.type == BinaryType::PrimitiveArray) {
            putRecord(out, RecordType::MemberReference);
            putI32(out, nextId++);
        } else if (m.primitive == PrimitiveType::Int32) {
            putI32(out, m.intValue);
        } else if (m.primitive == PrimitiveType::Single) {
            putU32(out, std::bit_cast<std::uint32_t>(m.floatValue));
        } else {
            putByte(out, m.boolValue ? 1 : 0);
        }
    }

    // Numbering restarts so that each record gets the id its reference was given. Both loops must
    // pick the same members in the same order: an int, an int array and a bool array give
    // references 3 and 4, then records 3 and 4.
    nextId = kFirstArrayId;
    for (const Member& m : m_members) {
        if (m.type != BinaryType::PrimitiveArray) continue;
        putRecord(out, RecordType::ArraySinglePrimitive);
        putI32(out, nextId++);
        if (m.primitive == PrimitiveType::Int32) {
            putI32(out, static_cast<std::int32_t>(m.ints.size()));
            putByte(out, static_cast<std::uint8_t>(PrimitiveType::Int32));
            for (std::int32_t v : m.ints) putI32(out, v);
        } else {
            putI32(out, static_cast<std::int32_t>(m.bools.size()));
            putByte(out, static_cast<std::uint8_t>(PrimitiveType::Boolean));
            for (bool v : m.bools) putByte(out, v ? 1 : 0);
        }
    }

    putRecord(out, RecordType::MessageEnd);
    return out;
}

}  // namespace engine::nrbf

#pragma once

#include <cstdint>
#include <string_view>

// The binary object serialisation format of .NET's binary formatter, as Microsoft publishes it
// ([MS-NRBF]): the enumerations our writer and reader share. Everything in the format is little-endian.
namespace engine::nrbf {

/// The first byte of every record.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

/// How a class member's type is described in a class record.
enum class BinaryType : std::uint8_t {
    Primitive = 0,  ///< followed by a PrimitiveType; the value is written inline
    String = 1,
    Object = 2,
    SystemClass = 3,  ///< followed by the class name
    Class = 4,        ///< followed by the class name and its library id
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,  ///< followed by the element's PrimitiveType
};

enum class PrimitiveType : std::uint8_t {
    None = 0,  ///< not a primitive (our own marker; never written)
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

/// Byte size of a fixed-size primitive; 0 for Char (UTF-8, 1 to 4 bytes), Decimal and String (length-prefixed
/// texts), Null and anything unknown.
constexpr int fixedSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte: return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 0;
    }
}

}  // namespace engine::nrbf

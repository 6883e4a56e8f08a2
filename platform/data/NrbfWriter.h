#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/data/NrbfFormat.h"

namespace engine::nrbf {

/// Writes one object of a plain class whose members are 32-bit ints, 32-bit floats, bools and arrays
/// of ints or bools, as exactly the records a .NET binary formatter writes for such a class:
/// the stream header (root id 1), the library record (id 2), the class record with members and types
/// followed by the member values (arrays as member references, ids from 3 in member order), one
/// single-primitive-array record per array, and the message end.
///
///     std::string bytes = Writer("Velstrand", "PlayerData").int32("level", 3).single("stamina", 50.f).bytes();
class Writer {
public:
    /// `libraryName` is the text of the library record (the assembly name a .NET reader sees).
    Writer(std::string libraryName, std::string className);

    // Members, in the order they are added.
    Writer& int32(std::string name, std::int32_t value);
    Writer& single(std::string name, float value);
    Writer& boolean(std::string name, bool value);
    Writer& int32Array(std::string name, std::span<const std::int32_t> values);
    Writer& booleanArray(std::string name, const std::vector<bool>& values);

    /// The serialised stream.
    std::string bytes() const;

private:
    struct Member {
        std::string name;
        BinaryType type = BinaryType::Primitive;
        PrimitiveType primitive = PrimitiveType::Int32;
        std::int32_t intValue = 0;
        float floatValue = 0.f;
        bool boolValue = false;
        std::vector<std::int32_t> ints;
        std::vector<bool> bools;
    };

    std::string m_library;
    std::string m_className;
    std::vector<Member> m_members;
};

}  // namespace engine::nrbf

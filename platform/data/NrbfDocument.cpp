/*
 * Decodes a .NET binary-formatter (NRBF) byte stream into a flat table of objects, without
 * creating the types it names, and answers typed member lookups on the result. `Document::parse`
 * runs a Parser once from front to back; records nest, so values and objects are read by mutual
 * recursion with a depth limit. An object written inside another goes into the same table, and its
 * holder keeps only a reference by id. Library names and class metadata stay in the Parser while
 * it runs, because later records refer back to them. A failed parse leaves the document without
 * objects.
 */
#include "platform/data/NrbfDocument.h"

#include <bit>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace engine::nrbf {

std::string_view toString(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok: return "ok";
        case ReadStatus::Truncated: return "truncated";
        case ReadStatus::Malformed: return "malformed";
        case ReadStatus::Unsupported: return "unsupported";
    }
    return "unknown";
}

const Member* Object::member(std::string_view name) const {
    for (const Member& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

bool Object::isVector() const { return lengths.size() == 1 && lowerBounds.size() == 1 && lowerBounds[0] == 0; }

namespace {

/// The metadata of a class record, kept by object id for later records that refer to it.
struct ClassMeta {
    std::string name;
    std::string library;
    // False when the record carried no type information; `types` and `primitives` are then empty
    // and must not be indexed. Otherwise both have one entry per name.
    bool typed = false;
    std::vector<std::string> names;
    std::vector<BinaryType> types;
    std::vector<PrimitiveType> primitives;
};

// Guards the casts from a raw byte to PrimitiveType. Valid codes run from 1 to 18, with 4 unused
// by the format.
bool knownPrimitive(std::uint8_t p) { return p >= 1 && p <= 18 && p != 4; }

}  // namespace

/// Reads records front to back; every read is bounds-checked and the first failure sticks.
class Parser {
public:
    Parser(std::span<const std::byte> bytes, Document& doc) : m_bytes(bytes), m_doc(doc) {}

    void run() {
        if (!stream()) {
            m_doc.m_objects.clear();
            m_doc.m_byId.clear();
            return;
        }
        m_doc.m_status = ReadStatus::Ok;
    }

private:
    // ---- failures ----
    bool fail(ReadStatus s, std::string_view what) {
        // Keeps the first failure: once a message is set, later calls change nothing while the
        // error passes up. The status must start out as something other than Ok, or no failure
        // would be recorded. The result is always false, so readers can write `return fail(...)`.
        if (m_doc.m_status != ReadStatus::Ok && m_doc.m_error.empty()) {
            m_doc.m_status = s;
            m_doc.m_error = fmt::format("{} at byte {}", what, m_pos);
        }
        return false;
    }
    bool truncated() { return fail(ReadStatus::Truncated, "the stream ends inside a record"); }
    bool malformed(std::string_view what) { return fail(ReadStatus::Malformed, what); }

    // ---- raw reads ----
    std::size_t left() const { return m_bytes.size() - m_pos; }

    bool u8(std::uint8_t& v) {
        if (left() < 1) return truncated();
        v = static_cast<std::uint8_t>(m_bytes[m_pos++]);
        return true;
    }
    // Reads a little-endian number of `size` bytes, 1 to 8: the bytes 01 02 give 0x0201, which is
    // 513. Each byte is widened before the shift, as shifting an int by 32 or more is undefined. A
    // short read leaves the position where it was.
    bool u64(std::uint64_t& v, int size) {
        if (left() < static_cast<std::size_t>(size)) return truncated();
        v = 0;
        for (int i = 0; i < size; ++i)
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += static_cast<std::size_t>(size);
        return true;
    }
    // Goes through uint32_t so that the top bit becomes the sign: FF FF FF FF gives -1, not
    // 4294967295.
    bool i32(std::int32_t& v) {
        std::uint64_t u = 0;
        if (!u64(u, 4)) return false;
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
        return true;
    }
    /// A count or length: not negative, and at most what `perItem` bytes each could fill from what is left.
    bool count(std::int32_t& n, std::size_t perItem, std::string_view what) {
        if (!i32(n)) return false;
        if (n < 0) return malformed(fmt::format("negative {}", what));
        // Checked before callers size a container by `n`, which keeps a corrupt count from asking
        // for more items than the input could hold. With 10 bytes left and `perItem` 1, 10 passes
        // and 11 fails. `perItem` must not be 0.
        if (static_cast<std::size_t>(n) > left() / perItem) {
            return fail(ReadStatus::Truncated, fmt::format("{} {} is more than the bytes left hold", what, n));
        }
        return true;
    }
    bool take(std::size_t n, std::string& out) {
        if (left() < n) return truncated();
        out.assign(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        m_pos += n;
        return true;
    }
    /// A length-prefixed string: the byte count in 7-bit groups (at most 5), then UTF-8 bytes.
    bool text(std::string& out) {
        std::uint32_t n = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!u8(b)) return false;
            // The fifth group can add only bits 28 to 30, so the length stays below 2^31. The mask
            // also covers the continuation bit, which is why the loop never reaches a sixth byte.
            // A shorter case: 80 01 gives 0 + (1 << 7) = 128.
            if (i == 4 && (b & 0xF8) != 0) return malformed("a string length beyond 31 bits");
            n |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (n > left()) return truncated();
        return take(n, out);
    }

    // Reads the bare value; the caller already knows its type from class metadata or from a type
    // byte. Whole numbers, times and booleans land in `integer`, floating-point numbers in `real`,
    // and characters, decimals and strings in `text`.
    bool primitive(PrimitiveType t, Value& v) {
        v.kind = Value::Kind::Primitive;
        v.type = t;
        std::uint64_t u = 0;
        switch (t) {
            case PrimitiveType::Boolean:
                if (!u64(u, 1)) return false;
                v.integer = u != 0 ? 1 : 0;
                return true;
            case PrimitiveType::Byte:
            case PrimitiveType::UInt16:
            case PrimitiveType::UInt32:
            case PrimitiveType::UInt64:
                if (!u64(u, fixedSize(t))) return false;
                v.integer = static_cast<std::int64_t>(u);
                return true;
            case PrimitiveType::SByte:
                if (!u64(u, 1)) return false;
                // NOLINTNEXTLINE(bugprone-signed-char-misuse): the format's signed byte
                v.integer = static_cast<std::int8_t>(u);
                return true;
            case PrimitiveType::Int16:
                if (!u64(u, 2)) return false;
                v.integer = static_cast<std::int16_t>(u);
                return true;
            case PrimitiveType::Int32:
                if (!u64(u, 4)) return false;
                v.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(u));
                return true;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                if (!u64(u, 8)) return false;
                v.integer = static_cast<std::int64_t>(u);
                return true;
            case PrimitiveType::Single:
                if (!u64(u, 4)) return false;
                v.real = std::bit_cast<float>(static_cast<std::uint32_t>(u));
                return true;
            case PrimitiveType::Double:
                if (!u64(u, 8)) return false;
                v.real = std::bit_cast<double>(u);
                return true;
            case PrimitiveType::Char: {
                if (left() < 1) return truncated();
                // Looks at the lead byte without consuming it, because `take` must copy it along
                // with the rest. 0xC3 shifted right by 5 is 6, so the character has two bytes;
                // 0x80 to 0xBF cannot start a character and gives 0.
                const auto lead = static_cast<std::uint8_t>(m_bytes[m_pos]);
                const std::size_t n = lead < 0x80           ? 1
                                      : (lead >> 5) == 0x6  ? 2
                                      : (lead >> 4) == 0xE  ? 3
                                      : (lead >> 3) == 0x1E ? 4
                                                            : 0;
                if (n == 0) return malformed("a character that is not UTF-8");
                return take(n, v.text);
            }
            case PrimitiveType::Decimal:
            case PrimitiveType::String: return text(v.text);
            case PrimitiveType::Null: v.kind = Value::Kind::Null; return true;
            case PrimitiveType::None: break;
        }
        return malformed("an unknown primitive type");
    }

    // ---- objects ----
    bool addObject(std::unique_ptr<Object> o) {
        if (m_doc.m_byId.contains(o->id)) return malformed(fmt::format("object id {} used twice", o->id));
        // The raw pointer has to be taken before the move empties `o`. It stays valid afterwards,
        // since moving a unique_ptr does not move the object it owns.
        m_doc.m_byId.emplace(o->id, o.get());
        m_doc.m_objects.push_back(std::move(o));
        return true;
    }

    bool library() {
        std::int32_t id = 0;
        std::string name;
        if (!i32(id) || !text(name)) return false;
        if (m_libraries.contains(id)) return malformed(fmt::format("library id {} used twice", id));
        m_libraries.emplace(id, std::move(name));
        return true;
    }

    bool libraryName(std::int32_t id, std::string& out) {
        auto it = m_libraries.find(id);
        if (it == m_libraries.end())
            return malformed(fmt::format("a class names library {}, which was not written before it", id));
        out = it->second;
        return true;
    }

    bool classInfo(std::int32_t& id, ClassMeta& meta) {
        std::int32_t n = 0;
        if (!i32(id) || !text(meta.name) || !count(n, 1, "member count")) return false;
        meta.names.resize(static_cast<std::size_t>(n));
        for (std::string& name : meta.names)
            if (!text(name)) return false;
        return true;
    }

    // The stream holds all type bytes first and their details afterwards, hence two passes. For a
    // primitive, a type without details and another primitive, it has three type bytes and then
    // two primitive codes. `meta.names` must be sized beforehand, because its length tells how
    // many entries to read.
    bool memberTypes(ClassMeta& meta) {
        const std::size_t n = meta.names.size();
        if (left() < n) return truncated();
        meta.typed = true;
        meta.types.resize(n);
        meta.primitives.assign(n, PrimitiveType::None);
        for (BinaryType& t : meta.types) {
            std::uint8_t b = 0;
            if (!u8(b)) return false;
            if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) return malformed("an unknown member type");
            t = static_cast<BinaryType>(b);
        }
        for (std::size_t i = 0; i < n; ++i) {
            switch (meta.types[i]) {
                case BinaryType::Primitive:
                case BinaryType::PrimitiveArray: {
                    std::uint8_t p = 0;
                    if (!u8(p)) return false;
                    if (!knownPrimitive(p)) return malformed("an unknown primitive type");
                    meta.primitives[i] = static_cast<PrimitiveType>(p);
                    break;
                }
                case BinaryType::SystemClass: {
                    std::string ignored;
                    if (!text(ignored)) return false;
                    break;
                }
                case BinaryType::Class: {
                    std::string ignored;
                    std::int32_t lib = 0;
                    if (!text(ignored) || !i32(lib)) return false;
                    break;
                }
                default: break;
            }
        }
        return true;
    }

    /// The member values of a class object, as its metadata describes them.
    bool classValues(std::int32_t id, const ClassMeta& meta, int depth) {
        auto o = std::make_unique<Object>();
        o->kind = Object::Kind::Class;
        o->id = id;
        o->className = meta.name;
        o->libraryName = meta.library;
        o->members.resize(meta.names.size());
        for (std::size_t i = 0; i < meta.names.size(); ++i) {
            o->members[i].name = meta.names[i];
            if (meta.typed) {
                o->members[i].type = meta.types[i];
                o->members[i].primitive = meta.primitives[i];
            }
        }
        for (std::size_t i = 0; i < o->members.size();) {
            Member& m = o->members[i];
            // A member typed as primitive is written as bare bytes with no record type in front.
            // Other members, and those of a class without type information, are read as records.
            if (meta.typed && m.type == BinaryType::Primitive) {
                if (!primitive(m.primitive, m.value)) return false;
                ++i;
                continue;
            }
            std::int32_t nulls = 0;
            if (!valueRecord(m.value, nulls, depth)) return false;
            // One null record can cover several members. With 5 members and i at 2, a run of 3
            // covers indexes 2, 3 and 4 and moves i to 5, while a run of 4 is refused.
            if (static_cast<std::size_t>(nulls) > o->members.size() - i)
                return malformed("a run of nulls longer than the members left");
            // Starts at 1 because `valueRecord` has already set the member at i. A primitive
            // member has no null form, so a run that reaches one means the stream and its metadata
            // disagree.
            for (std::int32_t k = 1; k < nulls; ++k) {
                Member& covered = o->members[i + static_cast<std::size_t>(k)];
                if (meta.typed && covered.type == BinaryType::Primitive)
                    return malformed("a null in place of a primitive member");
                covered.value = Value{};
            }
            i += static_cast<std::size_t>(nulls > 0 ? nulls : 1);
        }
        return addObject(std::move(o));
    }

    bool classRecord(RecordType t, int depth, std::int32_t& id) {
        // This form brings no description of its own: it names an earlier class by the id of the
        // object whose record described it. The other forms carry the description and store it for
        // such later use.
        if (t == RecordType::ClassWithId) {
            std::int32_t metaId = 0;
            if (!i32(id) || !i32(metaId)) return false;
            auto it = m_metas.find(metaId);
            if (it == m_metas.end())
                return malformed(
                    fmt::format("a class record refers to metadata {}, which was not written before it", metaId));
            return classValues(id, it->second, depth);
        }
        ClassMeta meta;
        if (!classInfo(id, meta)) return false;
        const bool typed = t == RecordType::SystemClassWithMembersAndTypes || t == RecordType::ClassWithMembersAndTypes;
        if (typed && !memberTypes(meta)) return false;
        // The library id follows the member types in the stream, so it cannot be read sooner.
        // System classes have none, and their `library` stays empty.
        if (t == RecordType::ClassWithMembers || t == RecordType::ClassWithMembersAndTypes) {
            std::int32_t lib = 0;
            if (!i32(lib) || !libraryName(lib, meta.library)) return false;
        }
        // Stored before the values are read so that an object nested in this one can already reuse
        // the description, as the second node of a linked list does. The reference passed on stays
        // valid while nested classes are added, since unordered_map does not relocate its
        // elements.
        auto [it, fresh] = m_metas.emplace(id, std::move(meta));
        if (!fresh) return malformed(fmt::format("object id {} used twice", id));
        return classValues(id, it->second, depth);
    }

    bool elementRecords(Object& o, std::size_t total, int depth) {
        o.elements.resize(total);
        for (std::size_t i = 0; i < o.elements.size();) {
            std::int32_t nulls = 0;
            if (!valueRecord(o.elements[i], nulls, depth)) return false;
            if (static_cast<std::size_t>(nulls) > o.elements.size() - i)
                return malformed("a run of nulls longer than the elements left");
            i += static_cast<std::size_t>(nulls > 0 ? nulls : 1);
        }
        return true;
    }

    // Copies the elements undecoded into `raw`; the typed array readers decode them later.
    // Dividing the bytes left by the element size checks the length without first computing a
    // product that might overflow. With 10 bytes left, a 4-byte type allows 2 elements.
    bool primitiveElements(Object& o, std::size_t total) {
        const auto size = static_cast<std::size_t>(fixedSize(o.elementType));
        if (size == 0) return fail(ReadStatus::Unsupported, "an array of variable-size primitives");
        if (total > left() / size) return truncated();
        return take(total * size, o.raw);
    }

    bool arraySingle(RecordType t, int depth, std::int32_t& id) {
        auto o = std::make_unique<Object>();
        std::int32_t n = 0;
        if (!i32(id)) return false;
        o->id = id;
        if (t == RecordType::ArraySinglePrimitive) {
            // `count` does not fit here, because the element size is known only after the type
            // byte; `primitiveElements` checks the length against the bytes left.
            if (!i32(n)) return false;
            if (n < 0) return malformed("negative array length");
            std::uint8_t p = 0;
            if (!u8(p)) return false;
            if (!knownPrimitive(p)) return malformed("an unknown primitive type");
            o->kind = Object::Kind::PrimitiveArray;
            o->elementType = static_cast<PrimitiveType>(p);
            o->lengths = {n};
            o->lowerBounds = {0};
            if (!primitiveElements(*o, static_cast<std::size_t>(n))) return false;
        } else {
            if (!count(n, 1, "array length")) return false;
            o->kind = Object::Kind::ObjectArray;
            o->lengths = {n};
            o->lowerBounds = {0};
            if (!elementRecords(*o, static_cast<std::size_t>(n), depth)) return false;
        }
        return addObject(std::move(o));
    }

    bool binaryArray(int depth, std::int32_t& id) {
        auto o = std::make_unique<Object>();
        std::uint8_t arrayType = 0;
        std::int32_t rank = 0;
        if (!i32(id) || !u8(arrayType) || !i32(rank)) return false;
        o->id = id;
        if (arrayType > 5) return malformed("an unknown array type");
        if (rank < 1 || rank > 32) return malformed("an array rank outside 1..32");
        o->lengths.resize(static_cast<std::size_t>(rank));
        std::int64_t total = 1;
        for (std::int32_t& len : o->lengths) {
            if (!i32(len)) return false;
            if (len < 0) return malformed("negative array length");
            total *= len;
            // Caps the product one past the stream size, so it cannot overflow across up to 32
            // dimensions yet still fails the length checks below. In a 100-byte stream, lengths 50
            // and 50 give 2500, capped to 101. A later length of 0 still brings the total to 0.
            if (total > static_cast<std::int64_t>(m_bytes.size()))
                total = static_cast<std::int64_t>(m_bytes.size()) + 1;
        }
        o->lowerBounds.assign(static_cast<std::size_t>(rank), 0);
        // Array types 3 to 5 store lower bounds, one per dimension, straight after the lengths.
        // The others keep the zeros set above and read nothing here.
        if (arrayType >= 3) {
            for (std::int32_t& lb : o->lowerBounds)
                if (!i32(lb)) return false;
        }
        // A single placeholder name makes `memberTypes` read exactly one entry, since the element
        // type is written in the same layout as a member's type.
        ClassMeta itemMeta;
        itemMeta.names.resize(1);
        if (!memberTypes(itemMeta)) return false;
        if (itemMeta.types[0] == BinaryType::Primitive) {
            o->kind = Object::Kind::PrimitiveArray;
            o->elementType = itemMeta.primitives[0];
            if (total > static_cast<std::int64_t>(m_bytes.size())) return truncated();
            if (!primitiveElements(*o, static_cast<std::size_t>(total))) return false;
        } else {
            o->kind = Object::Kind::ObjectArray;
            if (total > static_cast<std::int64_t>(left()))
                return fail(ReadStatus::Truncated, "an array longer than the bytes left hold");
            if (!elementRecords(*o, static_cast<std::size_t>(total), depth)) return false;
        }
        return addObject(std::move(o));
    }

    /// A record that defines an object; answers its id.
    bool objectRecord(RecordType t, int depth, std::int32_t& id) {
        // Depth grows by one for each object written inside another and bounds the recursion,
        // which would otherwise go as deep as the stream dictates and could exhaust the stack.
        // References by id do not add to it, as they are not followed while parsing.
        if (depth > Document::kMaxDepth) return malformed("records nested too deeply");
        switch (t) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: return classRecord(t, depth + 1, id);
            case RecordType::BinaryObjectString: {
                auto o = std::make_unique<Object>();
                o->kind = Object::Kind::String;
                if (!i32(o->id) || !text(o->text)) return false;
                id = o->id;
                return addObject(std::move(o));
            }
            case RecordType::BinaryArray: return binaryArray(depth + 1, id);
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: return arraySingle(t, depth + 1, id);
            case RecordType::MethodCall:
            case RecordType::MethodReturn: return fail(ReadStatus::Unsupported, "a remote call record");
            default: return malformed(fmt::format("record type {} where an object was expected", static_cast<int>(t)));
        }
    }

    /// The record standing for one member value or array element. `nulls` answers how many slots a
    /// null record covers (0 for anything else).
    bool valueRecord(Value& v, std::int32_t& nulls, int depth) {
        nulls = 0;
        std::uint8_t b = 0;
        if (!u8(b)) return false;
        // Library records may stand in front of a value. They are registered here until a record
        // that fills the slot turns up, so a class that follows can find its library.
        while (b == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
            if (!library() || !u8(b)) return false;
        }
        v = Value{};
        switch (static_cast<RecordType>(b)) {
            case RecordType::MemberReference: v.kind = Value::Kind::Reference; return i32(v.id);
            case RecordType::ObjectNull: nulls = 1; return true;
            case RecordType::ObjectNullMultiple256: {
                std::uint8_t n = 0;
                if (!u8(n)) return false;
                nulls = n;
                break;
            }
            case RecordType::ObjectNullMultiple:
                if (!i32(nulls)) return false;
                break;
            case RecordType::MemberPrimitiveTyped: {
                std::uint8_t p = 0;
                if (!u8(p)) return false;
                if (!knownPrimitive(p)) return malformed("an unknown primitive type");
                return primitive(static_cast<PrimitiveType>(p), v);
            }
            // An object written in place is parsed and registered here, and the slot gets its id,
            // just as if the record had been a MemberReference. Readers need not care which way it
            // was written.
            default: {
                std::int32_t id = 0;
                if (!objectRecord(static_cast<RecordType>(b), depth, id)) return false;
                v.kind = Value::Kind::Reference;
                v.id = id;
                return true;
            }
        }
        // Only the two counted null records reach this point. A count of zero or less is refused,
        // because the callers take 0 to mean that one slot was filled.
        if (nulls < 1) return malformed("a run of nulls that is empty");
        return true;
    }

    bool stream() {
        std::uint8_t b = 0;
        if (!u8(b)) return false;
        if (b != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) return malformed("no stream header");
        std::int32_t headerId = 0, major = 0, minor = 0;
        if (!i32(m_doc.m_rootId) || !i32(headerId) || !i32(major) || !i32(minor)) return false;
        if (major != 1 || minor != 0)
            return fail(ReadStatus::Unsupported, fmt::format("format version {}.{}", major, minor));
        for (;;) {
            if (!u8(b)) return false;
            const auto t = static_cast<RecordType>(b);
            if (t == RecordType::MessageEnd) break;
            if (t == RecordType::BinaryLibrary) {
                if (!library()) return false;
                continue;
            }
            std::int32_t id = 0;
            if (!objectRecord(t, 0, id)) return false;
        }
        // Checked at the end because the root may be any object in the stream. References between
        // objects are not checked; `Document::object` returns null for an id that was never
        // defined.
        if (!m_doc.m_byId.contains(m_doc.m_rootId))
            return malformed(fmt::format("the root object {} is missing", m_doc.m_rootId));
        return true;
    }

    std::span<const std::byte> m_bytes;
    Document& m_doc;
    std::size_t m_pos = 0;
    std::unordered_map<std::int32_t, std::string> m_libraries;
    std::unordered_map<std::int32_t, ClassMeta> m_metas;
};

Document Document::parse(std::span<const std::byte> bytes) {
    Document doc;
    Parser(bytes, doc).run();
    return doc;
}

Document Document::parse(std::string_view bytes) {
    return parse(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
}

// The header's root id may already be set when a later record fails, so the status decides whether
// it is looked up.
const Object* Document::root() const { return ok() ? object(m_rootId) : nullptr; }

const Object* Document::rootOfClass(std::string_view className) const {
    const Object* r = root();
    return r && r->kind == Object::Kind::Class && r->className == className ? r : nullptr;
}

const Object* Document::object(std::int32_t id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

namespace {
// Insists on the exact stored type and converts nothing: an Int16 member asked for as Int32 gives
// null, as does a missing member. The pointer refers into `o`.
const Value* primitiveMember(const Object& o, std::string_view name, PrimitiveType type) {
    const Member* m = o.member(name);
    if (!m || m->value.kind != Value::Kind::Primitive || m->value.type != type) return nullptr;
    return &m->value;
}
}  // namespace

std::optional<std::int32_t> Document::int32Member(const Object& o, std::string_view name) const {
    const Value* v = primitiveMember(o, name, PrimitiveType::Int32);
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(v->integer);
}

std::optional<float> Document::singleMember(const Object& o, std::string_view name) const {
    const Value* v = primitiveMember(o, name, PrimitiveType::Single);
    if (!v) return std::nullopt;
    return static_cast<float>(v->real);
}

std::optional<bool> Document::booleanMember(const Object& o, std::string_view name) const {
    const Value* v = primitiveMember(o, name, PrimitiveType::Boolean);
    if (!v) return std::nullopt;
    return v->integer != 0;
}

// Tells three outcomes apart: the array, a null member (`isNull` true) and an unusable one
// (`isNull` false). Callers must look at `isNull` first, because the returned pointer is null in
// both of the latter cases.
const Object* Document::primitiveVector(const Object& o, std::string_view name, PrimitiveType type,
                                        bool& isNull) const {
    isNull = false;
    const Member* m = o.member(name);
    if (!m) return nullptr;
    if (m->value.kind == Value::Kind::Null) {
        isNull = true;
        return nullptr;
    }
    if (m->value.kind != Value::Kind::Reference) return nullptr;
    const Object* a = object(m->value.id);
    if (!a || a->kind != Object::Kind::PrimitiveArray || a->elementType != type || !a->isVector()) return nullptr;
    return a;
}

// A null member reads as an empty list, while a missing or mistyped one gives nullopt, so callers
// can tell absence from emptiness.
std::optional<std::vector<std::int32_t>> Document::int32ArrayMember(const Object& o, std::string_view name) const {
    bool isNull = false;
    const Object* a = primitiveVector(o, name, PrimitiveType::Int32, isNull);
    if (isNull) return std::vector<std::int32_t>{};
    if (!a) return std::nullopt;
    // `raw` holds four little-endian bytes per element. Assembling them by shifts gives the same
    // result whatever the machine's byte order: 2C 01 00 00 becomes 44 + (1 << 8) = 300.
    std::vector<std::int32_t> out(a->raw.size() / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t u = 0;
        for (int k = 0; k < 4; ++k)
            u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(a->raw[i * 4 + k])) << (8 * k);
        out[i] = static_cast<std::int32_t>(u);
    }
    return out;
}

std::optional<std::vector<bool>> Document::booleanArrayMember(const Object& o, std::string_view name) const {
    bool isNull = false;
    const Object* a = primitiveVector(o, name, PrimitiveType::Boolean, isNull);
    if (isNull) return std::vector<bool>{};
    if (!a) return std::nullopt;
    std::vector<bool> out(a->raw.size());
    // The bytes were stored undecoded, so any non-zero one counts as true here, matching how
    // `primitive` reads a single Boolean.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a->raw[i] != 0;
    return out;
}

}  // namespace engine::nrbf

// The binary object serialiser: our writer against bytes Mono's binary formatter wrote, and the reader
// against those bytes, other shapes a real writer produces, truncations and hostile lengths.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "platform/data/NrbfDocument.h"
#include "platform/data/NrbfWriter.h"
#include "support/TestWorld.h"

namespace {

using engine::nrbf::Document;
using engine::nrbf::ReadStatus;
using engine::nrbf::Writer;

// The library name the Mono peer's assembly gives its classes (tests/support/NrbfPeer.cs).
constexpr const char* kPeerLibrary = "NrbfPeer, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A missing file records a failure and answers an empty string, so the caller goes on with no
// bytes instead of reading an empty optional.
std::string fixtureBytes(const std::string& name) {
    auto bytes = engine::Paths::readFile(testing_support::fixture("data/" + name));
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or("");
}

/// Builds streams byte by byte.
struct Bytes {
    // The stream so far. Each method appends to it and returns the builder, so a chain of calls
    // reads in the order of the bytes.
    std::string s;
    Bytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Appends the low 32 bits, lowest byte first. The cast to unsigned makes the shifts plain
    // moves of bits, so -1 becomes FF FF FF FF.
    Bytes& i32(std::int64_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<int>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    // The format spends 7 bits of a length byte on the value and the top bit on continuation, so
    // one byte serves texts of up to 127 bytes.
    Bytes& str(const std::string& t) {
        u8(static_cast<int>(t.size()));  // short texts only
        s += t;
        return *this;
    }
    // Record 0: the root's object id, a header id of -1, then format version 1.0 as major and
    // minor.
    Bytes& header(int root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    // The default id 2 is the one levelDataClass refers to by default; a class whose library is
    // not in the stream is refused.
    Bytes& library(int id = 2, const std::string& name = "Some.Library") { return u8(12).i32(id).str(name); }
    /// The class record of LevelData with member types, without its values.
    Bytes& levelDataClass(int id, int lib = 2) {
        // Record 5 gives the object's id, the class name and four member names, then a kind for
        // each member (7 for an array of primitives, 0 for a primitive), then the element or value
        // type of each (8 for Int32, 1 for Boolean) and the library id. The caller must append the
        // four values next, in the same order.
        u8(5).i32(id).str("LevelData").i32(4).str("Stars").str("highScore").str("Levels").str("IsGameStartedFirstTime");
        return u8(7).u8(0).u8(7).u8(0).u8(8).u8(8).u8(1).u8(1).i32(lib);
    }
    // Record 15 states the id, length and element type once, so the elements follow bare, four
    // bytes each. A member takes this array as its value by referring to the id.
    Bytes& intArray(int id, std::vector<int> v) {
        u8(15).i32(id).i32(static_cast<std::int64_t>(v.size())).u8(8);
        for (int x : v) i32(x);
        return *this;
    }
    Bytes& boolArray(int id, std::vector<int> v) {
        u8(15).i32(id).i32(static_cast<std::int64_t>(v.size())).u8(1);
        for (int x : v) u8(x);
        return *this;
    }
    // Closes the stream. Without it a stream of whole records is still refused as truncated.
    Bytes& end() { return u8(11); }
};

// The defaults -1 and true differ from the 0 and false that the Mono fixture holds, so a value
// left unread shows.
struct LevelValues {
    std::vector<std::int32_t> stars;
    std::int32_t highScore = -1;
    std::vector<bool> levels;
    bool first = true;
};

/// The LevelData members of the root, or a failure naming what was missing.
testing::AssertionResult readLevelData(const std::string& bytes, LevelValues& out) {
    const Document doc = Document::parse(bytes);
    if (!doc.ok()) return testing::AssertionFailure() << "refused: " << doc.error();
    const auto* o = doc.rootOfClass("LevelData");
    if (!o) return testing::AssertionFailure() << "the root is not a LevelData";
    auto stars = doc.int32ArrayMember(*o, "Stars");
    auto score = doc.int32Member(*o, "highScore");
    auto levels = doc.booleanArrayMember(*o, "Levels");
    auto first = doc.booleanMember(*o, "IsGameStartedFirstTime");
    // All four are checked before any is dereferenced, so a failed read leaves out as it was.
    if (!stars || !score || !levels || !first)
        return testing::AssertionFailure() << "a member is missing or of another type";
    out = {*stars, *score, *levels, *first};
    return testing::AssertionSuccess();
}

TEST(NrbfWriterTest, WritesTheSameBytesAsMonosBinaryFormatterForBothRecords) {
    // Members go out in the order of the calls and the library name is part of the stream, so both
    // must match the peer's class for the bytes to be equal.
    const std::string level = Writer(kPeerLibrary, "LevelData")
                                  .int32Array("Stars", std::vector<std::int32_t>{3, 0, 0})
                                  .int32("highScore", 0)
                                  .booleanArray("Levels", {true, true, false})
                                  .boolean("IsGameStartedFirstTime", false)
                                  .bytes();
    EXPECT_EQ(level, fixtureBytes("mono-LevelData.bin"));

    const std::string player = Writer(kPeerLibrary, "PlayerData")
                                   .int32("level", 3)
                                   .int32("health", 40)
                                   .int32("xp", 10)
                                   .single("stamina", 50.5f)
                                   .bytes();
    EXPECT_EQ(player, fixtureBytes("mono-PlayerData.bin"));
}

TEST(NrbfDocumentTest, ReadsWhatMonoWroteAndTellsTheClassesApart) {
    LevelValues v;
    ASSERT_TRUE(readLevelData(fixtureBytes("mono-LevelData.bin"), v));
    EXPECT_EQ(v.stars, (std::vector<std::int32_t>{3, 0, 0}));
    EXPECT_EQ(v.highScore, 0);
    EXPECT_EQ(v.levels, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(v.first);

    const Document player = Document::parse(fixtureBytes("mono-PlayerData.bin"));
    ASSERT_TRUE(player.ok()) << player.error();
    EXPECT_EQ(player.root()->libraryName, kPeerLibrary);
    EXPECT_EQ(player.rootOfClass("LevelData"), nullptr);
    const auto* p = player.rootOfClass("PlayerData");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(player.int32Member(*p, "health"), 40);
    EXPECT_EQ(player.singleMember(*p, "stamina"), 50.5f);
    EXPECT_EQ(player.int32Member(*p, "stamina"), std::nullopt) << "a Single is not an Int32";
    EXPECT_EQ(player.int32Member(*p, "mana"), std::nullopt);

    const Document foreign = Document::parse(fixtureBytes("mono-ForeignRecord.bin"));
    ASSERT_TRUE(foreign.ok());
    EXPECT_EQ(foreign.rootOfClass("PlayerData"), nullptr) << "same members, another class";
}

TEST(NrbfDocumentTest, EveryTruncationIsRefused) {
    for (const char* name : {"mono-LevelData.bin", "mono-PlayerData.bin"}) {
        const std::string whole = fixtureBytes(name);
        // n stops one short of the whole, so each proper prefix is tried, the empty one included.
        // An absent fixture would skip the loop, but fixtureBytes has failed the test by then.
        for (std::size_t n = 0; n < whole.size(); ++n) {
            const Document doc = Document::parse(std::string_view(whole).substr(0, n));
            EXPECT_EQ(doc.status(), ReadStatus::Truncated) << name << " cut at " << n << ": " << doc.error();
            EXPECT_EQ(doc.root(), nullptr);
        }
    }
}

TEST(NrbfDocumentTest, AcceptsTheOtherShapesARealWriterProduces) {
    struct Case {
        const char* name;
        std::string bytes;
        // A null array in the bytes is expected as an empty vector, not as a missing member.
        LevelValues expected;
    };
    // Record 9 refers to an object by id, whether it comes later or came earlier, and 10 is a
    // null. In the first case the header names 7 as root. Object 1 has null arrays and lends its
    // metadata: record 1 makes object 7 from it without repeating the names, with Stars from array
    // 8, highScore 5 and Levels from array 9. Taking the first object as root would give 0 and
    // empty arrays.
    const std::vector<Case> cases = {
        {"a later class record refers to the metadata of an earlier one",
         Bytes()
             .header(7)
             .library()
             .levelDataClass(1)
             .u8(10)
             .i32(0)
             .u8(10)
             .u8(0)
             .u8(1)
             .i32(7)
             .i32(1)
             .u8(9)
             .i32(8)
             .i32(5)
             .u8(9)
             .i32(9)
             .u8(1)
             .intArray(8, {3, 3})
             .boolArray(9, {1, 1, 1})
             .end()
             .s,
         {{3, 3}, 5, {true, true, true}, true}},
        {"arrays written inline and a library record between values",
         Bytes()
             .header()
             .library()
             .levelDataClass(1)
             .intArray(3, {1, 2})
             .i32(0)
             .library(5, "Other")
             .boolArray(4, {1, 0})
             .u8(0)
             .end()
             .s,
         {{1, 2}, 0, {true, false}, false}},
        {"arrays written before the object that refers to them",
         Bytes()
             .header()
             .library()
             .intArray(3, {2})
             .boolArray(4, {1})
             .levelDataClass(1)
             .u8(9)
             .i32(3)
             .i32(9)
             .u8(9)
             .i32(4)
             .u8(1)
             .end()
             .s,
         {{2}, 9, {true}, true}},
        {"null arrays",
         Bytes().header().library().levelDataClass(1).u8(10).i32(0).u8(10).u8(0).end().s,
         {{}, 0, {}, false}},
        {"a general array record of rank 1",
         Bytes()
             .header()
             .library()
             .levelDataClass(1)
             .u8(9)
             .i32(3)
             .i32(0)
             .u8(9)
             .i32(4)
             .u8(0)
             .u8(7)
             .i32(3)
             .u8(0)
             .i32(1)
             .i32(2)
             .u8(0)
             .u8(8)
             .i32(1)
             .i32(2)
             .u8(7)
             .i32(4)
             .u8(0)
             .i32(1)
             .i32(1)
             .u8(0)
             .u8(1)
             .u8(1)
             .end()
             .s,
         {{1, 2}, 0, {true}, false}},
        {"a class record without member types, values as typed primitives",
         Bytes()
             .header()
             .library()
             .u8(3)
             .i32(1)
             .str("LevelData")
             .i32(4)
             .str("Stars")
             .str("highScore")
             .str("Levels")
             .str("IsGameStartedFirstTime")
             .i32(2)
             .u8(9)
             .i32(3)
             .u8(8)
             .u8(8)
             .i32(4)
             .u8(13)
             .u8(1)
             .u8(8)
             .u8(1)
             .u8(1)
             .intArray(3, {0})
             .end()
             .s,
         {{0}, 4, {}, true}},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a value from the case before cannot pass for one just read. In
        // the last case each value carries its own type: 8, 8, 4 is an Int32 of 4, and 13, 1 is a
        // run of one null, hence the empty Levels.
        LevelValues v;
        ASSERT_TRUE(readLevelData(c.bytes, v)) << c.name;
        EXPECT_EQ(v.stars, c.expected.stars) << c.name;
        EXPECT_EQ(v.highScore, c.expected.highScore) << c.name;
        EXPECT_EQ(v.levels, c.expected.levels) << c.name;
        EXPECT_EQ(v.first, c.expected.first) << c.name;
    }
}

TEST(NrbfDocumentTest, HostileStreamsAnswerAStatusAndHoldNothing) {
    auto deep = Bytes().header().library();
    // Each array has one element, which is the next array, and the null ends the chain. Ids 10 to
    // 109 are all different and there is no end record, so Malformed can come from neither a
    // repeated id nor the missing end: the reader has to stop at the depth.
    for (int i = 0; i < 100; ++i) deep.u8(16).i32(10 + i).i32(1);
    deep.u8(10);

    struct Case {
        const char* name;
        std::string bytes;
        // Truncated is expected where a stream claims more than it holds, Malformed where it
        // contradicts the format or itself, and Unsupported for version 2.0 and the remote call.
        ReadStatus expected;
    };
    // 65536 x 65536 is 2^32, which wraps to 0 in 32 bits, so the product needs a wider type to be
    // seen as too long. The length bytes FF FF FF FF 7F carry 35 one bits, past the 31 allowed,
    // while FF 7F is a legal 16383 (127 + 127 x 128) with a single character behind it.
    const std::vector<Case> cases = {
        {"empty", "", ReadStatus::Truncated},
        {"no stream header", Bytes().library().end().s, ReadStatus::Malformed},
        {"format version 2.0", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().s, ReadStatus::Unsupported},
        {"no message end", Bytes().header().library().intArray(1, {1}).s, ReadStatus::Truncated},
        {"root object missing", Bytes().header(5).library().intArray(1, {1}).end().s, ReadStatus::Malformed},
        {"primitive array longer than the file", Bytes().header().u8(15).i32(1).i32(0x7FFFFFFF).u8(8).i32(1).end().s,
         ReadStatus::Truncated},
        {"negative array length", Bytes().header().u8(15).i32(1).i32(-1).u8(8).end().s, ReadStatus::Malformed},
        {"object array longer than the file", Bytes().header().u8(16).i32(1).i32(1000000000).u8(10).end().s,
         ReadStatus::Truncated},
        {"general array of 65536 x 65536",
         Bytes().header().u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536).u8(0).u8(8).end().s, ReadStatus::Truncated},
        {"member count beyond the file", Bytes().header().library().u8(5).i32(1).str("X").i32(0x40000000).end().s,
         ReadStatus::Truncated},
        {"string length beyond 31 bits",
         Bytes().header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).end().s, ReadStatus::Malformed},
        {"string longer than the file", Bytes().header().u8(6).i32(1).u8(0xFF).u8(0x7F).u8('a').end().s,
         ReadStatus::Truncated},
        {"a run of nulls longer than the array", Bytes().header().u8(16).i32(1).i32(2).u8(14).i32(1000000000).end().s,
         ReadStatus::Malformed},
        {"an object id used twice", Bytes().header().intArray(1, {1}).intArray(1, {2}).end().s, ReadStatus::Malformed},
        {"an unknown record type", Bytes().header().u8(0x30).end().s, ReadStatus::Malformed},
        {"metadata that was never written", Bytes().header().u8(1).i32(1).i32(42).end().s, ReadStatus::Malformed},
        {"a library that was never written", Bytes().header().levelDataClass(1, 9).s, ReadStatus::Malformed},
        {"an unknown primitive type", Bytes().header().u8(15).i32(1).i32(1).u8(40).u8(0).end().s,
         ReadStatus::Malformed},
        {"records nested 100 deep", deep.s, ReadStatus::Malformed},
        {"a remote call", Bytes().header().u8(21).end().s, ReadStatus::Unsupported},
    };
    for (const Case& c : cases) {
        const Document doc = Document::parse(c.bytes);
        EXPECT_EQ(doc.status(), c.expected) << c.name << ": " << doc.error();
        // A refused stream gives no root, so a caller cannot reach values read before the error.
        EXPECT_EQ(doc.root(), nullptr) << c.name;
        EXPECT_FALSE(doc.error().empty()) << c.name;
    }
}

TEST(NrbfDocumentTest, MembersOfAnotherShapeAnswerNone) {
    // Stars as an array of Int64 and Levels referring to a string: still a stream, but not our record.
    const std::string bytes = Bytes()
                                  .header()
                                  .library()
                                  .levelDataClass(1)
                                  .u8(9)
                                  .i32(3)
                                  .i32(0)
                                  .u8(9)
                                  .i32(4)
                                  .u8(0)
                                  .u8(15)
                                  .i32(3)
                                  .i32(1)
                                  .u8(9)
                                  .i32(1)
                                  .i32(0)
                                  .u8(6)
                                  .i32(4)
                                  .str("x")
                                  .end()
                                  .s;
    // The Int64 element was written as the halves 1 and 0, low half first. The stream itself is
    // valid, so the parse succeeds and the refusal is left to the typed lookups.
    const Document doc = Document::parse(bytes);
    ASSERT_TRUE(doc.ok()) << doc.error();
    const auto* o = doc.rootOfClass("LevelData");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(doc.int32ArrayMember(*o, "Stars"), std::nullopt);
    EXPECT_EQ(doc.booleanArrayMember(*o, "Levels"), std::nullopt);
    EXPECT_EQ(doc.int32Member(*o, "highScore"), 0);
}

}  // namespace

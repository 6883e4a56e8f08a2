// The XML reader refuses what XML calls not well-formed, also where pugixml alone would let it through,
// and says what is wrong.

#include <gtest/gtest.h>

#include "platform/data/Xml.h"

using engine::xml::Document;

// Feeds literal XML to Document::parse and reads the verdict back from the returned document.
// Accepted texts must report ok() and give the root's "v" with its references expanded. Refused
// ones must report failure, give a root that tests false and carry a message. Each row runs under
// a trace of its own text, so a failing row names its document.
TEST(XmlTest, WellFormedDocumentsAreReadWithTheirReferencesExpanded) {
    struct Case {
        const char* text;
        const char* value;  // attribute "v" of the root
    };
    // The last two rows hold reference-like text where nothing is expanded: in a comment, in CDATA
    // and in an entity that is declared but not used. None of it may cause a refusal.
    const Case cases[] = {
        {R"(<r v="a&lt;&gt;&amp;&apos;&quot;b"/>)", "a<>&'\"b"},
        {R"(<r v="&#65;&#x42;&#9;&#x10FFFF;"/>)", "AB\t\xf4\x8f\xbf\xbf"},
        {"<!-- &nothing; \x7f --><r v=\"x\"><![CDATA[&raw; & <]]></r>", "x"},
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"&#0;\">]><r v=\"y\"/>", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = Document::parse(c.text);
        ASSERT_TRUE(d->ok()) << d->error();
        EXPECT_EQ(d->root().attribute("v"), c.value);
    }
}

TEST(XmlTest, DocumentsThatAreNotWellFormedAreRefusedWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    // Offsets count from zero at the start of the text: in <r v="&nbsp;"/> the ampersand is the
    // seventh character, hence offset 6.
    const Case cases[] = {
        {R"(<r v="1" w="2" v="3"/>)", "duplicate attribute \"v\" on <r>"},
        {R"(<r><c a="1" a="1"/></r>)", "duplicate attribute \"a\" on <c>"},
        {R"(<r v="&nbsp;"/>)", "undefined entity '&nbsp;' at offset 6"},
        {"<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", "undefined entity '&e;'"},
        {R"(<r>&#0;</r>)", "character reference '&#0;' at offset 3 is outside XML's character range"},
        {R"(<r v="&#x110000;"/>)", "character reference '&#x110000;' at offset 6 is outside XML's character range"},
        {R"(<r v="&#xD800;"/>)", "character reference '&#xD800;'"},
        {R"(<r v="&#99999999999999999999;"/>)", "is outside XML's character range"},
        {R"(<r v="&#x;"/>)", "character reference '&#x;' at offset 6 is not a number"},
        {R"(<r v="a & b"/>)", "'&' at offset 8 does not start a reference"},
        {std::string("<r>a\x1b[2Jb</r>"), "control character 0x1B at offset 4 is not allowed in XML"},
        {std::string("<r>\xef\xbf\xbf</r>"), "character U+FFFF at offset 3"},
        {"<r>", "XML error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = Document::parse(c.text);
        EXPECT_FALSE(d->ok());
        EXPECT_FALSE(d->root());
        EXPECT_NE(d->error().find(c.reason), std::string::npos) << d->error();
        // rfind with position 0 can match only at the start, so this demands the prefix rather
        // than a mention somewhere.
        EXPECT_EQ(d->error().rfind("XML error: ", 0), 0u) << d->error();
    }
}

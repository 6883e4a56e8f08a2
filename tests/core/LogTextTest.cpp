// Remote text made safe for one log line.

#include <gtest/gtest.h>

#include "platform/core/LogText.h"

TEST(LogTextTest, ControlCharactersBecomeVisibleEscapes) {
    struct Case {
        std::string in, out;
    };
    // A backslash is doubled so that text cannot imitate an escape. The control character U+009B
    // is escaped, yet ä and ö pass. Its literal is split because \x9b would otherwise swallow the
    // digits of 31m.
    const Case cases[] = {
        {"plain <IDs a=\"b\"/> äö", "plain <IDs a=\"b\"/> äö"},
        {"two\nlines\r\n", "two\\nlines\\r\\n"},
        {"tab\there", "tab\\there"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"del\x7f", "del\\x7f"},
        {"csi \xc2\x9b"
         "31m",
         "csi \\u009b31m"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::escapeForLog(c.in), c.out);
}

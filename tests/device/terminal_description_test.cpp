// The terminal's description from what terminfo and the environment say:
// colours or monochrome, the line-drawing set where the codeset needs it,
// tmux; and which codesets the programs speak.
#include "console/device/terminal_description.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalDescription, ColoursNeedEightAndNoNoColor) {
    const struct {
        int colours;
        const char* no_color;
        bool in_colour;
    } cases[] = {
        {256, nullptr, true}, {8, nullptr, true},   {256, "1", false}, {256, "", true},
        {7, nullptr, false},  {-1, nullptr, false}, {2, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colours << " colours, NO_COLOR " << (c.no_color ? c.no_color : "unset"));
        TerminalCapabilities capabilities;
        capabilities.colours = c.colours;
        EXPECT_EQ(describe(capabilities, Codeset::UTF8, c.no_color, nullptr).colours, c.in_colour);
    }
}

// The line-drawing set only where the codeset lacks box drawing, and only
// with both its switches; the attributes as the entry has them.
TEST(TerminalDescription, LineDrawingOnlyForIso8859_7) {
    TerminalCapabilities vt100;
    vt100.acs_chars = "qqxxll";
    vt100.enter_acs = "\x0e";
    vt100.exit_acs = "\x0f";
    vt100.enable_acs = "\x1b)0";
    vt100.underline = true;
    const TerminalDescription greek = describe(vt100, Codeset::ISO_8859_7, nullptr, nullptr);
    EXPECT_EQ(greek.acs_chars, "qqxxll");
    EXPECT_EQ(greek.enter_acs + greek.exit_acs + greek.enable_acs, "\x0e\x0f\x1b)0");
    EXPECT_TRUE(greek.underline);
    EXPECT_FALSE(greek.blink || greek.bold);
    EXPECT_TRUE(describe(vt100, Codeset::UTF8, nullptr, nullptr).enter_acs.empty());
    vt100.exit_acs.clear();
    EXPECT_TRUE(describe(vt100, Codeset::ISO_8859_7, nullptr, nullptr).enter_acs.empty());
}

TEST(TerminalDescription, TmuxWhereTmuxIsSetAndNotEmpty) {
    EXPECT_TRUE(describe({}, Codeset::UTF8, nullptr, "/tmp/tmux-1000/default,42,0").in_tmux);
    EXPECT_FALSE(describe({}, Codeset::UTF8, nullptr, "").in_tmux);
    EXPECT_FALSE(describe({}, Codeset::UTF8, nullptr, nullptr).in_tmux);
}

TEST(TerminalDescription, TheCodesetsSpoken) {
    EXPECT_EQ(codeset_named("UTF-8"), Codeset::UTF8);
    EXPECT_EQ(codeset_named("ANSI_X3.4-1968"), Codeset::UTF8) << "the C locale";
    EXPECT_EQ(codeset_named("ISO-8859-7"), Codeset::ISO_8859_7);
    for (const char* other : {"ISO-8859-1", "KOI8-R", "CP1253", ""})
        EXPECT_EQ(codeset_named(other), std::nullopt) << other;
}

}  // namespace

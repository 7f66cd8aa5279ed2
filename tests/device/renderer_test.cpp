// Renderer: frames replayed on a minimal terminal model must give the Screen;
// diffs send only changed cells, within the byte budgets; colours by name.
#include "console/device/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "console/cp737.h"

namespace {

// DOS colour of each ANSI index (by name: ANSI 1 red is DOS 4, ...), written
// out here independently of the renderer's table.
constexpr int DOS_OF_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VT100 line-drawing character that shows a box-drawing character of
// code page 737 (double lines as single), for the ones the tests draw.
char vt100_line_drawing(std::uint8_t ch) {
    const std::pair<std::string_view, char> names[] = {{"═"_cp, 'q'}, {"─"_cp, 'q'}, {"║"_cp, 'x'}, {"│"_cp, 'x'},
                                                       {"╔"_cp, 'l'}, {"╗"_cp, 'k'}, {"╚"_cp, 'm'}, {"╝"_cp, 'j'}};
    for (const auto& [cp, name] : names)
        if (static_cast<std::uint8_t>(cp[0]) == ch) return name;
    ADD_FAILURE() << "no line-drawing name for " << int{ch};
    return '?';
}

// Just enough of a VT100-style terminal for the renderer's output: CUP, CUF,
// CUB, CUU, CUD, CHA, CR, LF, BS, ED 2, SGR 0/5/7/25/27/30-37/40-47/90-97 (and
// 1/4 in monochrome), DECTCEM, deferred wrap, UTF-8 or ISO-8859-7 with the
// DEC line-drawing set in G0 or G1.
struct TerminalModel {
    Screen screen;  // cells as shown; the cursor as the terminal has it
    int fg = -1, bg = -1;  // -1: the terminal's default
    bool blink = false;
    bool reverse = false;  // the cell gets the colours the other way round
    bool pending_wrap = false;
    bool visible = true;
    int rows = SCREEN_ROWS;  // the window's: 24 leaves row 25 out

    // How the terminal is set up: its codeset and whether it shows colours.
    TerminalDescription description;
    // Monochrome: the attributes set, and those each cell was written with.
    bool bold = false, underline = false;
    std::array<std::array<MonoAttributes, SCREEN_COLUMNS>, SCREEN_ROWS> attributes{};
    // The line-drawing set: G0 or G1 designated as DEC graphics, SO/SI
    // between them, and the cells written from it (their VT100 names kept).
    bool g0_drawing = false, g1_drawing = false, shifted_out = false;
    std::array<std::array<bool, SCREEN_COLUMNS>, SCREEN_ROWS> drawn{};

    bool in_line_drawing() const { return shifted_out ? g1_drawing : g0_drawing; }

    void feed(std::string_view bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b && i + 2 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
                (bytes[i + 1] == '(' ? g0_drawing : g1_drawing) = bytes[i + 2] == '0';
                i += 3;
            } else if (b == 0x0e || b == 0x0f) {
                shifted_out = b == 0x0e;
                ++i;
            } else if (b >= 0x80 && description.codeset == Codeset::ISO_8859_7) {
                ASSERT_GE(b, 0xA0) << "a C1 control code sent to an 8-bit terminal";
                const auto ch = cp737::from_iso8859_7(b);
                ASSERT_TRUE(ch) << "no character of ISO-8859-7: " << int{b};
                print(*ch);
                ++i;
            } else if (b == 0x1b) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[') << "only CSI is expected";
                std::size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7e)) ++j;
                ASSERT_LT(j, bytes.size()) << "unfinished CSI";
                csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
                i = j + 1;
            } else if (b == '\r') {
                screen.cursor_column = 1;
                pending_wrap = false;
                ++i;
            } else if (b == '\b') {
                ASSERT_FALSE(pending_wrap) << "backspace at the pending wrap differs between terminals";
                screen.cursor_column = std::max(1, screen.cursor_column - 1);
                ++i;
            } else if (b == '\n') {
                ASSERT_LT(screen.cursor_row, rows) << "a line feed would scroll";
                ++screen.cursor_row;
                pending_wrap = false;
                ++i;
            } else {
                ASSERT_GE(b, 0x20) << "control byte in a frame";
                std::size_t pos = i;
                auto cp = cp737::decode_utf8(bytes, pos);
                ASSERT_TRUE(cp) << "bad UTF-8 at " << i;
                auto ch = cp737::from_unicode(*cp);
                ASSERT_TRUE(ch);
                print(*ch);
                i = pos;
            }
        }
    }

    void print(std::uint8_t ch) {
        if (pending_wrap) {
            ASSERT_LT(screen.cursor_row, rows) << "writing past the last cell would scroll";
            ++screen.cursor_row;
            screen.cursor_column = 1;
            pending_wrap = false;
        }
        const auto r = static_cast<std::size_t>(screen.cursor_row - 1);
        const auto c = static_cast<std::size_t>(screen.cursor_column - 1);
        drawn[r][c] = in_line_drawing();
        if (!description.colours) {
            ASSERT_TRUE(fg < 0 && bg < 0) << "a colour sent to a monochrome terminal";
            attributes[r][c] = MonoAttributes{bold, underline, blink, reverse};
            screen.at(screen.cursor_row, screen.cursor_column).ch = ch;
            if (screen.cursor_column == SCREEN_COLUMNS) pending_wrap = true;
            else ++screen.cursor_column;
            return;
        }
        ASSERT_GE(fg, 0) << "cell written with the default colours";
        ASSERT_GE(bg, 0) << "cell written with the default colours";
        if (reverse) {
            ASSERT_LT(fg, 8) << "a bright colour as background";
        }
        Cell& cell = screen.at(screen.cursor_row, screen.cursor_column);
        cell = reverse ? Cell{ch, static_cast<std::uint8_t>(bg), blink, static_cast<std::uint8_t>(fg)}
                       : Cell{ch, static_cast<std::uint8_t>(fg), blink, static_cast<std::uint8_t>(bg)};
        if (screen.cursor_column == SCREEN_COLUMNS) pending_wrap = true;
        else ++screen.cursor_column;
    }

    void csi(std::string_view params, char final) {
        if (params == "?25" && (final == 'h' || final == 'l')) {
            visible = final == 'h';
            return;
        }
        std::vector<int> n;
        std::string cur;
        for (char c : std::string(params) + ";") {
            if (c == ';') {
                n.push_back(cur.empty() ? -1 : std::stoi(cur));
                cur.clear();
            } else {
                ASSERT_TRUE(c >= '0' && c <= '9') << "unexpected parameter " << params;
                cur += c;
            }
        }
        auto arg = [&](std::size_t k, int dflt) { return k < n.size() && n[k] >= 0 ? n[k] : dflt; };
        pending_wrap = false;
        switch (final) {
            case 'H':
                ASSERT_LE(arg(0, 1), rows) << "a row the window lacks";
                screen.cursor_row = arg(0, 1);
                screen.cursor_column = arg(1, 1);
                break;
            case 'C':
                screen.cursor_column = std::min(SCREEN_COLUMNS, screen.cursor_column + arg(0, 1));
                break;
            case 'D':
                screen.cursor_column = std::max(1, screen.cursor_column - arg(0, 1));
                break;
            case 'G':
                screen.cursor_column = std::clamp(arg(0, 1), 1, SCREEN_COLUMNS);
                break;
            case 'A':
                screen.cursor_row = std::max(1, screen.cursor_row - arg(0, 1));
                break;
            case 'B':
                screen.cursor_row = std::min(rows, screen.cursor_row + arg(0, 1));
                break;
            case 'J':
                ASSERT_EQ(arg(0, 0), 2);
                for (auto& row : screen.cells)
                    for (auto& cell : row) cell = Cell{'?', 0, false, 0};  // unknown until written
                break;
            case 'm':
                for (int p : n) {
                    if (p <= 0) { fg = bg = -1; blink = reverse = bold = underline = false; }
                    else if (p == 1 && !description.colours) bold = true;
                    else if (p == 4 && !description.colours) underline = true;
                    else if (p == 5) blink = true;
                    else if (p == 25) blink = false;
                    else if (p == 7) reverse = true;
                    else if (p == 27) reverse = false;
                    else if (p >= 30 && p <= 37) fg = DOS_OF_ANSI[p - 30];
                    else if (p >= 90 && p <= 97) fg = 8 + DOS_OF_ANSI[p - 90];
                    else if (p >= 40 && p <= 47) bg = DOS_OF_ANSI[p - 40];
                    else FAIL() << "unexpected SGR " << p;
                }
                break;
            default:
                FAIL() << "unexpected CSI final " << final;
        }
    }

    // Whether the terminal shows `want` (cells, and the cursor when visible),
    // on the rows the window has.
    void expect_shows(const Screen& want) const {
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
                Cell w = want.at(r, c);
                if (w.ch < 32 || w.ch == 127) w.ch = ' ';
                const auto ri = static_cast<std::size_t>(r - 1);
                const auto ci = static_cast<std::size_t>(c - 1);
                const bool from_line_drawing = description.codeset == Codeset::ISO_8859_7 && !cp737::to_iso8859_7(w.ch);
                if (from_line_drawing) w.ch = static_cast<std::uint8_t>(vt100_line_drawing(w.ch));
                ASSERT_EQ(drawn[ri][ci], from_line_drawing) << "row " << r << " column " << c;
                if (!description.colours) {
                    ASSERT_EQ(screen.at(r, c).ch, w.ch) << "row " << r << " column " << c;
                    ASSERT_EQ(attributes[ri][ci], monochrome_attributes(w.fg, w.blink, w.bg, description))
                        << "row " << r << " column " << c;
                    continue;
                }
                ASSERT_EQ(screen.at(r, c), w) << "row " << r << " column " << c;
            }
        const bool cursor_shown = want.cursor_visible && want.cursor_row <= rows;
        EXPECT_EQ(visible, cursor_shown);
        if (cursor_shown) {
            EXPECT_FALSE(pending_wrap);
            EXPECT_EQ(screen.cursor_row, want.cursor_row);
            EXPECT_EQ(screen.cursor_column, want.cursor_column);
        }
    }
};

void put(Screen& s, int row, int column, std::string_view cp, int fg = 7, int bg = 0, bool blink = false) {
    for (char ch : cp)
        s.at(row, column++) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg), blink,
                                   static_cast<std::uint8_t>(bg)};
}

// The title screen's layout: a box of double lines, the banner, Greek lines.
Screen title_screen() {
    Screen s;
    // Declared, then filled: clang 14 crashes on a string initialised from a _cp literal.
    std::string top;
    top += "╔"_cp;
    for (int i = 0; i < 36; ++i) top += "═"_cp;
    top += "╗"_cp;
    std::string bottom(top);
    bottom.front() = "╚"_cp[0];
    bottom.back() = "╝"_cp[0];
    put(s, 7, 20, top);
    put(s, 8, 20, "║"_cp);
    put(s, 8, 33, "ΖΕΡΒΟΚΑΝΤ"_cp);
    put(s, 8, 57, "║"_cp);
    put(s, 9, 20, bottom);
    std::string banner;
    while (banner.size() < 80) banner += "ΝΙΜ ΠΑΙΧΝΙΔΙ "_cp;
    put(s, 15, 1, std::string_view(banner).substr(0, 80), 0, 7);
    put(s, 20, 25, "Για οδηγίες πατήστε <ENTER>."_cp);
    put(s, 22, 17, "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."_cp);
    s.cursor_row = 23;
    s.cursor_column = 1;
    return s;
}

TEST(Renderer, FirstFrameIsCompleteAndUnder4KB) {
    Renderer r;
    TerminalModel t;
    const Screen s = title_screen();
    const std::string frame = r.render(s);
    t.feed(frame);
    t.expect_shows(s);
    EXPECT_LT(frame.size(), 4096u);
    EXPECT_EQ(frame.rfind("\x1b[0m\x1b[2J", 0), 0u) << "starts from a known state";
}

TEST(Renderer, AFullScreenOfGreekTextStaysUnder4KB) {
    // A help page: 22 rows of 79 characters of Greek prose.
    Screen s;
    std::string line;
    while (line.size() < 79) line += "το παιχνίδι παίζεται από δύο παίκτες "_cp;
    for (int row = 1; row <= 22; ++row) put(s, row, 1, std::string_view(line).substr(0, 79));
    Renderer r;
    TerminalModel t;
    const std::string frame = r.render(s);
    t.feed(frame);
    t.expect_shows(s);
    EXPECT_LT(frame.size(), 4096u);
}

TEST(Renderer, UnchangedScreenSendsNothing) {
    Renderer r;
    const Screen s = title_screen();
    r.render(s);
    EXPECT_EQ(r.render(s), "");
}

TEST(Renderer, SlideFrameOfSixCellsIsUnder48Bytes) {
    // The blinking move mark, black on light grey, drawn over 7-on-0 blanks
    // with the cursor hidden: the frame before, then six cells change.
    Screen s = title_screen();
    s.cursor_visible = false;
    put(s, 5, 4, "<-----"_cp, 0, 7, true);
    Renderer r;
    TerminalModel t;
    t.feed(r.render(s));

    put(s, 5, 4, "      "_cp);
    put(s, 12, 40, "<-----"_cp, 0, 7, true);
    // Moving it: 6 cells out of the old place, 6 cells into the new one, as two frames.
    Screen erased = s;
    put(erased, 12, 40, "      "_cp);
    const std::string erase = r.render(erased);
    t.feed(erase);
    t.expect_shows(erased);
    const std::string draw = r.render(s);
    t.feed(draw);
    t.expect_shows(s);
    EXPECT_LT(erase.size(), 48u) << erase;
    EXPECT_LT(draw.size(), 48u) << draw;
}

TEST(Renderer, ExactBytesForSmallDiffs) {
    Screen s;
    s.cursor_visible = false;
    Renderer r;
    r.render(s);
    put(s, 3, 10, "A");
    put(s, 3, 12, "B");
    // The blank between is written through: cheaper than a cursor move.
    EXPECT_EQ(r.render(s), "\x1b[3;10HA B");
    // Only the colour that changed is sent; then a long gap takes CUF.
    put(s, 3, 13, "C", 15, 0);
    put(s, 3, 40, "D", 15, 0);
    EXPECT_EQ(r.render(s), "\x1b[97mC\x1b[26CD");
    // The next row's first column: CR LF from the pending wrap after column 80.
    put(s, 4, 80, "E", 15, 0);
    put(s, 5, 1, "F", 15, 0);
    EXPECT_EQ(r.render(s), "\x1b[4;80HE\r\nF");
    // Blink on and off alone.
    put(s, 5, 1, "F", 15, 0, true);
    EXPECT_EQ(r.render(s), "\r\x1b[5mF");
    put(s, 5, 2, "G", 15, 0);
    EXPECT_EQ(r.render(s), "\x1b[25mG");
    // Back along the row: one column by BS, more by CUB; down by LF.
    put(s, 5, 2, "H", 15, 0);
    EXPECT_EQ(r.render(s), "\bH");
    put(s, 5, 30, "I", 15, 0);
    EXPECT_EQ(r.render(s), "\x1b[27CI");
    put(s, 5, 20, "J", 15, 0);
    EXPECT_EQ(r.render(s), "\x1b[11DJ");
    put(s, 6, 21, "K", 15, 0);
    EXPECT_EQ(r.render(s), "\nK");
    // 0 on 7 by reverse video over the colours set, and back.
    put(s, 6, 22, "L", 0, 7);
    EXPECT_EQ(r.render(s), "\x1b[7;37mL");
    put(s, 6, 23, "M", 7, 0);
    EXPECT_EQ(r.render(s), "\x1b[27mM");
    put(s, 6, 24, "N", 0, 7, true);
    EXPECT_EQ(r.render(s), "\x1b[5;7mN");
}

TEST(Renderer, ColoursMapByName) {
    struct {
        int dos, fg, bg;
    } const table[] = {
        {0, 30, 40}, {1, 34, 44}, {2, 32, 42}, {3, 36, 46}, {4, 31, 41}, {5, 35, 45}, {6, 33, 43}, {7, 37, 47},
        {8, 90, 40}, {9, 94, 44}, {10, 92, 42}, {11, 96, 46}, {12, 91, 41}, {13, 95, 45}, {14, 93, 43}, {15, 97, 47},
    };
    for (const auto& row : table) {
        EXPECT_EQ(sgr_foreground(row.dos), row.fg) << "DOS " << row.dos;
        EXPECT_EQ(sgr_background(row.dos & 7), row.bg) << "DOS " << row.dos;
    }
    Screen s;
    s.cursor_visible = false;
    put(s, 1, 1, "x", 1, 4, true);  // blinking blue on red
    Renderer r;
    const std::string frame = r.render(s);
    EXPECT_NE(frame.find("\x1b[0;5;34;41mx"), std::string::npos);
}

TEST(Renderer, CursorPlacedAndShownAtTheEnd) {
    Screen s;
    s.cursor_row = 10;
    s.cursor_column = 20;
    Renderer r;
    const std::string first = r.render(s);
    EXPECT_TRUE(first.ends_with("\x1b[10;20H\x1b[?25h")) << first;
    s.cursor_visible = false;
    EXPECT_EQ(r.render(s), "\x1b[?25l");
    put(s, 2, 2, "z");
    EXPECT_EQ(r.render(s), "\x1b[2;2Hz") << "no cursor bytes while it stays hidden";
    s.cursor_visible = true;
    EXPECT_EQ(r.render(s), "\x1b[10;20H\x1b[?25h");
}

// In a window of 25 rows, and of 24, where row 25 must never be addressed
// (the terminal would put it on row 24) and a cursor there is hidden.
// Terminals as their terminfo entries describe them.
const std::string XTERM_ACSC = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
TerminalDescription monochrome(bool blink = true, bool underline = true) {
    TerminalDescription d;
    d.colours = false;
    d.blink = blink;
    d.underline = underline;
    return d;
}
// xterm's line drawing (G0 switched by ESC ( 0) or the VT100's (G1 set up
// by enacs, then SO/SI).
TerminalDescription greek_8_bit(bool vt100) {
    TerminalDescription d = vt100 ? monochrome() : TerminalDescription{};
    d.codeset = Codeset::ISO_8859_7;
    d.acs_chars = XTERM_ACSC;
    d.enter_acs = vt100 ? "\x0e" : "\x1b(0";
    d.exit_acs = vt100 ? "\x0f" : "\x1b(B";
    d.enable_acs = vt100 ? "\x1b(B\x1b)0" : "";
    return d;
}

// Random frames in every codeset and colour mode, replayed on the model:
// each frame ends outside the line-drawing set and shows the screen.
TEST(Renderer, RandomFramesReplayToTheScreen) {
    const std::pair<const char*, TerminalDescription> terminals[] = {
        {"colour UTF-8", {}},
        {"monochrome", monochrome()},
        {"monochrome without blink or underline", monochrome(false, false)},
        {"ISO-8859-7, xterm's line drawing", greek_8_bit(false)},
        {"ISO-8859-7, monochrome VT100", greek_8_bit(true)},
    };
    for (const auto& [terminal, description] : terminals) {
        for (const int rows : {SCREEN_ROWS, SCREEN_ROWS - 1}) {
            SCOPED_TRACE(testing::Message() << terminal << ", " << rows << " rows");
            std::mt19937 rng(12345);
            Renderer r(description);
            r.set_rows(rows);
            TerminalModel fresh;
            fresh.description = description;
            fresh.rows = rows;
            TerminalModel t = fresh;
            Screen s;
            const std::string chars = std::string("ab 1#") + std::string("αΩάς═║╔"_cp) + "\x01";
            for (int frame = 0; frame < 300; ++frame) {
                const int changes = static_cast<int>(rng() % 40);
                for (int i = 0; i < changes; ++i) {
                    Cell c{static_cast<std::uint8_t>(chars[rng() % chars.size()]),
                           static_cast<std::uint8_t>(rng() % 16), rng() % 4 == 0, static_cast<std::uint8_t>(rng() % 8)};
                    if (rng() % 2) c.fg = 7, c.bg = 0, c.blink = false;  // runs of the same pen
                    s.at(static_cast<int>(rng() % 25) + 1, static_cast<int>(rng() % 80) + 1) = c;
                }
                s.cursor_row = static_cast<int>(rng() % 25) + 1;
                s.cursor_column = static_cast<int>(rng() % 80) + 1;
                s.cursor_visible = rng() % 3 != 0;
                if (frame % 97 == 0) {
                    r.invalidate();
                    t = fresh;
                }
                t.feed(r.render(s));
                t.expect_shows(s);
                EXPECT_FALSE(t.in_line_drawing()) << "a frame left the line-drawing set on";
                if (HasFatalFailure() || HasNonfatalFailure()) FAIL() << "frame " << frame;
            }
        }
    }
}

// The pens of the game in monochrome: 0 on 7 as reverse video, the blinking
// mark also underlined (bold where there is no underline); attributes turned
// off by SGR 0 alone, which the VT100 knows.
TEST(Renderer, MonochromeAsAnAdapterShowedIt) {
    const struct {
        TerminalDescription terminal;
        std::string grey_then_blinking;  // what turns 0 on 7 into blinking 0 on 7
    } cases[] = {
        {monochrome(), "\x1b[4;5m"},
        {monochrome(false), "\x1b[4m"},
        {monochrome(true, false), "\x1b[1;5m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grey_then_blinking.substr(1));
        Renderer r(c.terminal);
        Screen s;
        put(s, 1, 1, "a");
        put(s, 1, 2, "b", 0, 7);
        put(s, 1, 3, "c", 0, 7, true);
        put(s, 1, 4, "d");
        const std::string frame = r.render(s);
        EXPECT_NE(frame.find("\x1b[0ma\x1b[7mb" + c.grey_then_blinking + "c\x1b[0md"), std::string::npos) << frame;
    }
}

// ISO-8859-7 without a line-drawing set: the nearest plain characters.
TEST(Renderer, Iso8859_7WithoutLineDrawingUsesPlainCharacters) {
    TerminalDescription d;
    d.codeset = Codeset::ISO_8859_7;
    Renderer r(d);
    const std::string frame = r.render(title_screen());
    EXPECT_NE(frame.find("+" + std::string(36, '=') + "+"), std::string::npos);
    EXPECT_NE(frame.find("|"), std::string::npos);
    EXPECT_NE(frame.find("\xc6\xc5\xd1\xc2\xcf\xca\xc1\xcd\xd4"), std::string::npos) << "ΖΕΡΒΟΚΑΝΤ";
    EXPECT_EQ(frame.find_first_of("\x0e\x0f"), std::string::npos);
    EXPECT_TRUE(std::none_of(frame.begin(), frame.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b >= 0x80 && b < 0xA0;
    }));
}

// From 24 rows to 25: the next frame is the whole screen, row 25 included.
TEST(Renderer, GrowingTo25RowsRepaintsWhole) {
    Renderer r;
    Screen s = title_screen();
    put(s, 25, 1, "row 25");
    r.set_rows(SCREEN_ROWS - 1);
    const std::string small = r.render(s);
    EXPECT_EQ(small.find("row 25"), std::string::npos);
    EXPECT_EQ(r.render(s), "") << "nothing changed within the window";
    r.set_rows(SCREEN_ROWS);
    const std::string whole = r.render(s);
    EXPECT_EQ(whole.rfind("\x1b[0m\x1b[2J", 0), 0u);
    TerminalModel t;
    t.feed(whole);
    t.expect_shows(s);
}

TEST(Renderer, TooSmallNoticeThenFullRepaint) {
    Renderer r;
    Screen s = title_screen();
    r.render(s);
    const std::string notice = r.render_too_small(24, 70);
    EXPECT_NE(notice.find("80x24"), std::string::npos);
    EXPECT_NE(notice.find("70x24"), std::string::npos);
    EXPECT_NE(notice.find("Ctrl+C twice"), std::string::npos) << "how to quit";
    EXPECT_NE(notice.find(cp737::to_utf8("Το παράθυρο είναι πολύ μικρό."_cp)), std::string::npos);
    EXPECT_NE(notice.find("too small"), std::string::npos);
    const std::string again = r.render(s);
    TerminalModel t;
    t.feed(again);
    t.expect_shows(s);
    EXPECT_EQ(again.rfind("\x1b[0m\x1b[2J", 0), 0u);
}

// However small the window, the notice writes only inside it: no row below
// its last, no line longer than its width (which would wrap and scroll).
TEST(Renderer, TooSmallNoticeStaysInsideTinyWindows) {
    for (const auto& [rows, columns] : {std::pair{5, 80}, {3, 80}, {4, 20}, {2, 10}, {1, 1}, {23, 79}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        Renderer r;
        const std::string notice = r.render_too_small(rows, columns);
        int placed = 0;
        std::size_t at = 0;
        while ((at = notice.find("\x1b[", at)) != std::string::npos) {
            const std::size_t end = notice.find_first_of("HJlm", at + 2);
            ASSERT_NE(end, std::string::npos);
            if (notice[end] == 'H') {
                ++placed;
                // ESC [ H is row 1; ESC [ r ; c H row r.
                const int row = notice[at + 2] == 'H' ? 1 : std::stoi(notice.substr(at + 2));
                EXPECT_LE(row, rows);
                const std::size_t next = notice.find('\x1b', end);
                const std::string text = notice.substr(end + 1, next == std::string::npos ? next : next - end - 1);
                const auto characters = std::count_if(text.begin(), text.end(),
                                                      [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
                EXPECT_LE(characters, columns) << text;
            }
            at = end;
        }
        EXPECT_EQ(placed, std::min(rows, 6));
    }
}

// Inside tmux, one row short of the playable size: the status line's row
// and how to give it back; not outside tmux, nor when the window is smaller.
TEST(Renderer, TooSmallNoticeInTmuxNamesItsStatusLine) {
    TerminalDescription in_tmux;
    in_tmux.in_tmux = true;
    const struct {
        TerminalDescription terminal;
        int rows;
        bool names_it;
    } cases[] = {{in_tmux, 23, true}, {{}, 23, false}, {in_tmux, 22, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << (c.terminal.in_tmux ? " rows in tmux" : " rows"));
        Renderer r(c.terminal);
        const std::string notice = r.render_too_small(c.rows, 80);
        EXPECT_EQ(notice.find("tmux's status line takes a row") != std::string::npos, c.names_it);
        EXPECT_EQ(notice.find("tmux set -g status off") != std::string::npos, c.names_it);
        EXPECT_NE(notice.find("It needs 80x24"), std::string::npos);
    }
}

}  // namespace

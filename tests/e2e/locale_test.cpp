// The programs in each locale's codeset over a pseudo-terminal: ISO-8859-7 (a
// locale of the test's own, made by localedef) read back byte by byte, the C
// locale in UTF-8, any other codeset refused with the terminal untouched.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <vterm.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

#include "console/cp737.h"
#include "console/screen.h"
#include "game_driver.h"

namespace {

using namespace game_e2e;
namespace fs = std::filesystem;

// el_GR in ISO-8859-7 and en_US in ISO-8859-1, made once for all the tests;
// LOCPATH points at them.
struct PrivateLocales {
    fs::path directory;
    PrivateLocales() {
        std::string name = (fs::temp_directory_path() / "zk-locales-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        directory = name;
        for (const auto& [source, charmap] : {std::pair{"el_GR", "ISO-8859-7"}, {"en_US", "ISO-8859-1"}}) {
            const std::string command = std::string("localedef -i ") + source + " -f " + charmap + " '" +
                                        (directory / (std::string(source) + "." + charmap)).string() + "'";
            if (std::system(command.c_str()) != 0) throw std::runtime_error(command + " failed");
        }
    }
    ~PrivateLocales() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    std::string locpath() const { return "LOCPATH=" + directory.string(); }
};

const PrivateLocales& locales() {
    static const PrivateLocales made;
    return made;
}

// What an ISO-8859-7 terminal shows of the program's bytes: each byte of the
// codeset turned into its letter on a screen of its own (libvterm reads
// UTF-8 only), and every byte in 0x80..0x9F, which such a terminal would take
// for a control code, counted.
class Iso8859_7Screen {
public:
    Iso8859_7Screen() : vt_(vterm_new(SCREEN_ROWS, SCREEN_COLUMNS)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~Iso8859_7Screen() { vterm_free(vt_); }
    Iso8859_7Screen(const Iso8859_7Screen&) = delete;
    Iso8859_7Screen& operator=(const Iso8859_7Screen&) = delete;

    // Takes the bytes of `output` not taken yet.
    void catch_up(const std::string& output) {
        for (; taken_ < output.size(); ++taken_) {
            const auto b = static_cast<unsigned char>(output[taken_]);
            std::string shown(1, static_cast<char>(b));
            if (b >= 0x80 && b < 0xA0) {
                ++c1_bytes_;
                continue;
            }
            if (b >= 0xA0) {
                const auto ch = cp737::from_iso8859_7(b);
                shown = ch ? cp737::to_utf8(*ch) : "\xEF\xBF\xBD";
            }
            vterm_input_write(vt_, shown.data(), shown.size());
        }
    }
    std::string row_text(int row) const {
        std::string s;
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
            s += cell.chars[0] ? utf8_of(cell.chars[0]) : " ";
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    std::string text() const {
        std::string s;
        for (int row = 1; row <= SCREEN_ROWS; ++row) s += row_text(row) + "\n";
        return s;
    }
    int c1_bytes() const { return c1_bytes_; }

private:
    VTerm* vt_;
    VTermScreen* screen_;
    std::size_t taken_ = 0;
    int c1_bytes_ = 0;
};

// Waits until `text` stands on `row` (0: anywhere) of the ISO-8859-7 screen.
testing::AssertionResult shows(PtyProgram& p, Iso8859_7Screen& view, std::string_view text, int row = 0,
                               Timeout timeout = SLIDE_TIMEOUT) {
    const bool seen = p.wait_until(
        [&] {
            view.catch_up(p.output());
            return row == 0 ? view.text().find(text) != std::string::npos : view.row_text(row) == text;
        },
        timeout);
    if (seen) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "did not see \"" << text << "\"\n" << view.text();
}

PtyProgram::Options in_locale(const std::string& program, const std::string& lang, const std::string& term) {
    PtyProgram::Options options;
    options.argv = {built(program)};
    options.environment = {"TERM=" + term, lang, locales().locpath()};
    return options;
}

// From the title to the person's first question, the numbers 1 and 2 typed.
void to_first_question(PtyProgram& p, Iso8859_7Screen& view) {
    ASSERT_TRUE(shows(p, view, "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."));
    p.send(" ");
    ASSERT_TRUE(shows(p, view, "ή 1 ΕΝΤΕΡ για το πρόγραμμα ανάλυσης οποιασδήποτε θέσης ?"));
    p.send("\r");
    ASSERT_TRUE(shows(p, view, "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"));
    p.send("2");
    ASSERT_TRUE(shows(p, view, "Για υψηλή,         πατήστε 3"));
    p.send("3");
    ASSERT_TRUE(shows(p, view, "Από 2 μέχρι 18?"));
    p.send("2\r");
    ASSERT_TRUE(shows(p, view, "Αλλιώς πατήστε 2"));
    p.send("2");
    ASSERT_TRUE(shows(p, view, "Αριθμός 1 ( Από 0 μέχρι 99 ) ?"));
    p.send("1\r");
    ASSERT_TRUE(shows(p, view, "Αριθμός 2 ( Από 0 μέχρι 99 ) ?"));
    p.send("2\r");
    ASSERT_TRUE(shows(p, view, "Για να παίξει πρώτος ο παίκτης πατήστε 1"));
    p.send("1");
    ASSERT_TRUE(shows(p, view, "Αν θέλετε    ανάλυση   δώστε Α", 22));
}

// The title and a whole game in ISO-8859-7, with xterm's line drawing and
// with the VT220's: the Greek right and no byte ever in 0x80..0x9F.
TEST(LocaleE2E, Iso8859_7PlaysAWholeGameInGreek) {
    for (const char* term : {"xterm-256color", "vt220"}) {
        SCOPED_TRACE(term);
        PtyProgram p(in_locale("zervokant", "LANG=el_GR.ISO-8859-7", term));
        Iso8859_7Screen view;
        ASSERT_NO_FATAL_FAILURE(to_first_question(p, view));
        EXPECT_NE(view.text().find("ΖΕΡΒΟΚΑΝΤ"), std::string::npos) << "the banner, in Greek";
        // The Latin letter asks too; the Greek one typed in ISO-8859-7 has its own test.
        p.send("A\r");
        ASSERT_TRUE(shows(p, view, "Ανάλυση:"));
        p.send("2\r");
        ASSERT_TRUE(shows(p, view, "Δώστε τον αριθμό, ο οποίος αντικαθιστά τον 2 και που πρέπει να είναι", 21));
        p.send("1\r");
        // The computer takes one 1, which leaves the last to the person.
        ASSERT_TRUE(shows(p, view, "ΣΥΓΧΑΡΗΤΗΡΙΑ!!   Κερδίσατε.  Πλήθος κινήσεων που κάματε: 1", 21));
        ASSERT_TRUE(shows(p, view, "Πατήστε ένα κουμπί για συνέχιση.", 23));
        p.send(" ");
        ASSERT_TRUE(shows(p, view, "                          Για νέα αφετηρία πατήστε 2", 22));
        end_by_stop_request(p, "2");
        view.catch_up(p.output());
        EXPECT_EQ(view.c1_bytes(), 0);
    }
}

// The title's box from the terminal's line-drawing set: libvterm shows the
// DEC set's corners and lines as box drawing.
TEST(LocaleE2E, Iso8859_7DrawsTheTitlesBoxFromTheLineDrawingSet) {
    for (const char* term : {"xterm-256color", "vt220"}) {
        SCOPED_TRACE(term);
        PtyProgram p(in_locale("zervokant", "LANG=el_GR.ISO-8859-7", term));
        Iso8859_7Screen view;
        ASSERT_TRUE(shows(p, view, "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."));
        EXPECT_NE(view.text().find("┌──"), std::string::npos) << view.text();
        EXPECT_NE(view.text().find("──┘"), std::string::npos) << view.text();
        end_by_stop_request(p, " ");
    }
}

// The Greek capital alpha as an ISO-8859-7 terminal sends it (0xC1) asks
// for the analysis, as it does typed in UTF-8.
TEST(LocaleE2E, GreekAlphaTypedInIso8859_7AsksTheAnalysis) {
    PtyProgram p(in_locale("zervokant", "LANG=el_GR.ISO-8859-7", "xterm-256color"));
    Iso8859_7Screen view;
    ASSERT_NO_FATAL_FAILURE(to_first_question(p, view));
    p.send("\xC1\r");
    EXPECT_TRUE(shows(p, view, "Ανάλυση:"));
    end_by_stop_request(p, "\r");
}

// The C locale (plain ASCII, the usual one of ssh sessions and containers)
// plays in UTF-8, which its terminals are.
TEST(LocaleE2E, TheCLocalePlaysInUtf8) {
    for (const char* lang : {"LANG=C", "LC_ALL=POSIX"}) {
        SCOPED_TRACE(lang);
        PtyProgram p(in_locale("zervokant", lang, "xterm-256color"));
        ASSERT_TRUE(shows_title(p));
        end_by_stop_request(p, " ");
    }
}

// Any other codeset: one line naming it and the fix, in ASCII, status 2,
// nothing sent to the terminal, its mode as it was.
TEST(LocaleE2E, AnotherCodesetIsRefusedWithTheTerminalUntouched) {
    for (const std::string name : {"zervokant", "kestrima.prg"}) {
        SCOPED_TRACE(name);
        PtyProgram p(in_locale(name, "LANG=en_US.ISO-8859-1", "xterm-256color"));
        const auto end = p.wait_exit();
        ASSERT_TRUE(end);
        EXPECT_TRUE(end->exited);
        EXPECT_EQ(end->code, 2);
        EXPECT_EQ(p.row_text(1), name + ": kodikopoiisi/codeset 'ISO-8859-1': LANG=el_GR.UTF-8 i/or C.UTF-8");
        EXPECT_EQ(std::count(p.output().begin(), p.output().end(), '\n'), 1) << p.output();
        EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << "no escape sequence was written";
        // Not a byte that the refused codeset could take for a control.
        EXPECT_TRUE(std::all_of(p.output().begin(), p.output().end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            << p.output();
        EXPECT_FALSE(p.alternate_screen());
        std::string differences;
        EXPECT_TRUE(same_mode(p.terminal_mode(), p.initial_mode(), &differences)) << differences;
    }
}

}  // namespace

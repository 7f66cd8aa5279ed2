// A terminal that cannot show the screen (TERM unset, empty or "dumb", no
// terminfo entry, no cursor addressing): a message after the program's name,
// status 2, and the terminal's mode and screen as they were.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_driver.h"

namespace {

using namespace game_e2e;
namespace fs = std::filesystem;

// A terminfo database of its own holding "nocup", a terminal that can ring
// and return but has no cursor addressing.
struct NoCursorTerminfo {
    fs::path directory;
    NoCursorTerminfo() {
        std::string name = (fs::temp_directory_path() / "zk-terminfo-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        directory = name;
        std::ofstream(directory / "nocup.src") << "nocup|a terminal without cursor addressing,\n"
                                                   "\tam, cols#80, lines#24, colors#8,\n\tbel=^G, cr=\\r, clear=\\E[2J,\n";
        const std::string command =
            "tic -o '" + directory.string() + "' '" + (directory / "nocup.src").string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("tic failed");
    }
    ~NoCursorTerminfo() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
};

TEST(DumbTerminalE2E, NoCursorAddressingNoScreen) {
    const NoCursorTerminfo terminfo;
    const struct {
        std::vector<std::string> environment;
        std::string says;  // in the English line
    } cases[] = {
        {{}, "the terminal (TERM unset) has no cursor addressing"},
        {{"TERM="}, "the terminal (TERM empty) has no cursor addressing"},
        {{"TERM=dumb"}, "the terminal (TERM=dumb) has no cursor addressing"},
        {{"TERM=bogus-term"}, "the terminal 'bogus-term' (TERM) has no terminfo entry"},
        {{"TERM=nocup", "TERMINFO=" + terminfo.directory.string()},
         "the terminal 'nocup' (TERM) has no cursor addressing"},
    };
    for (const std::string name : {"zervokant", "kestrima.prg"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " " << c.says);
            PtyProgram::Options options;
            options.argv = {built(name)};
            options.environment = {"LANG=C.UTF-8"};
            options.environment.insert(options.environment.end(), c.environment.begin(), c.environment.end());
            PtyProgram p(options);
            const auto end = p.wait_exit();
            ASSERT_TRUE(end);
            EXPECT_TRUE(end->exited);
            EXPECT_EQ(end->code, 2);
            EXPECT_NE(p.screen_text().find(name + ": " + c.says), std::string::npos) << p.screen_text();
            EXPECT_NE(p.screen_text().find(name + ": το τερματικό "), std::string::npos) << "the Greek line first";
            EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << "no escape sequence was written";
            EXPECT_EQ(std::count(p.output().begin(), p.output().end(), '\n'), 2) << p.output();
            EXPECT_FALSE(p.alternate_screen());
            std::string differences;
            EXPECT_TRUE(same_mode(p.terminal_mode(), p.initial_mode(), &differences)) << differences;
        }
    }
}

}  // namespace

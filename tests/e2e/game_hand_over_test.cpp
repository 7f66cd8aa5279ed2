// The menu's hand-over to kestrima.prg: the same process goes on as the
// analyser; without an analyser beside the game, a report and an exit.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game_driver.h"

namespace {

using namespace game_e2e;
namespace fs = std::filesystem;

fs::path executable_of(pid_t pid) { return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe"); }

// A directory of its own for one test, removed afterwards.
struct TemporaryDirectory {
    fs::path path;
    TemporaryDirectory() {
        std::string name = (fs::temp_directory_path() / "zk-e2e-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
        path = name;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// A kestrima.prg in `directory` that would leave a file "ran" there; returns
// that file's path.
fs::path place_decoy(const fs::path& directory) {
    const fs::path marker = directory / "ran";
    const fs::path decoy = directory / "kestrima.prg";
    std::ofstream(decoy) << "#!/bin/sh\n: > '" << marker.string() << "'\n";
    fs::permissions(decoy, fs::perms::owner_all);
    return marker;
}

void to_menu(PtyProgram& p) {
    ASSERT_TRUE(shows_title(p));
    p.send(" ");
    ASSERT_TRUE(shows_menu(p));
}

// Started from a directory with a kestrima.prg of its own: the one beside the
// game is the one that runs.
TEST(GameHandOverE2E, MenuOneRunsTheAnalyserInTheGamesPlace) {
    const TemporaryDirectory current_directory;
    const fs::path marker = place_decoy(current_directory.path);
    PtyProgram::Options options = game_options();
    options.working_directory = current_directory.path.string();
    PtyProgram p(options);
    to_menu(p);
    EXPECT_EQ(executable_of(p.pid()), fs::canonical(built("zervokant")));

    p.send("1\r");
    ASSERT_TRUE(shows(p, {{21, "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:"},
                          {22, "ΝΑ ΧΑΝΕΙ,    πατήστε 1"},
                          {23, "ΝΑ ΚΕΡΔΙΖΕΙ, πατήστε 2"}}));
    EXPECT_EQ(executable_of(p.pid()), fs::canonical(built("kestrima.prg"))) << "the same process, now the analyser";
    EXPECT_EQ(p.row_text(1), " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ");
    EXPECT_TRUE(p.alternate_screen());

    // 3, 4, 5 in the variant where the last mover wins: replace 3 by 1.
    enter_analyser_position(p, {3, 4, 5});
    ASSERT_TRUE(shows(p, {{23, "Για άλλη θέση πατήστε 1, για τέλος πατήστε 2, για αλλαγή ενός αριθμού πατήστε 3"}}));
    EXPECT_EQ(p.row_text(1), columns({{2, "Ο παίκτης που θα παίξει τελευταίος ΚΕΡΔΙΖΕΙ"},
                                      {51, " 64 32 16  8  4  2  1"}}));
    EXPECT_EQ(p.row_text(2), columns({{34, " 1 <-"}, {40, " 3"}, {51, "  0  0  0  0  0  1  1"}}));
    EXPECT_EQ(p.row_text(3), columns({{40, " 4"}, {43, "->  6"}, {51, "  0  0  0  0  1  0  0"}}));
    EXPECT_EQ(p.row_text(4), columns({{40, " 5"}, {43, "->  7"}, {51, "  0  0  0  0  1  0  1"}}));
    EXPECT_TRUE(in_colors(p, 2, 34, 35, 0, 7)) << "the winning replacement highlighted";
    EXPECT_EQ(p.row_text(21), "Το XOR δεν είναι 0: ο παίκτης που έχει σειρά ΚΕΡΔΙΖΕΙ.");

    p.send("2");
    EXPECT_TRUE(ends_restored(p));
    EXPECT_FALSE(fs::exists(marker));
}

// The lines of a report, each without its line end; the report must end with one.
std::vector<std::string> report_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

constexpr std::string_view PREFIX = "zervokant: ";

// The report as its sentences again: its lines, each after the program's
// name, are broken between words.
std::string joined(const std::string& text) {
    std::string sentences;
    for (const std::string& line : report_lines(text)) {
        if (!sentences.empty()) sentences += ' ';
        sentences += line.substr(line.starts_with(PREFIX) ? PREFIX.size() : 0);
    }
    return sentences;
}

// Characters, not bytes: the report is UTF-8.
std::size_t columns_of(const std::string& line) {
    return static_cast<std::size_t>(std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The game copied into a directory of its own (with `analyser`, if given, as
// its kestrima.prg) and started from another that holds a kestrima.prg of its
// own (also on the PATH): that one is never run, and the hand-over fails with
// a report on standard error, which it returns.
std::string failed_hand_over_report(const char* analyser) {
    const TemporaryDirectory game_directory;
    const TemporaryDirectory current_directory;
    const fs::path game = game_directory.path / "zervokant";
    fs::copy_file(built("zervokant"), game);
    fs::permissions(game, fs::perms::owner_all);
    if (analyser) {
        std::ofstream(game_directory.path / "kestrima.prg") << analyser;
        fs::permissions(game_directory.path / "kestrima.prg", fs::perms::owner_all);
    }
    const fs::path marker = place_decoy(current_directory.path);
    const fs::path errors = game_directory.path / "stderr";

    PtyProgram::Options options;
    options.argv = {game.string()};
    options.working_directory = current_directory.path.string();
    options.stderr_path = errors.string();
    options.environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=" + current_directory.path.string() + ":/usr/bin:/bin"};
    PtyProgram p(options);
    to_menu(p);
    p.send("1\r");
    const auto end = p.wait_exit();
    EXPECT_TRUE(end && end->exited && end->code != 0);
    EXPECT_TRUE(restored(p));
    EXPECT_FALSE(fs::exists(marker)) << "the kestrima.prg of the current directory or the PATH was run";

    std::ostringstream report;
    report << std::ifstream(errors).rdbuf();
    const std::string text = report.str();
    const std::string tried = "'" + (game_directory.path / "kestrima.prg").string() + "'";
    EXPECT_TRUE(joined(text).starts_with("Δεν ήταν δυνατό να ξεκινήσει το πρόγραμμα ανάλυσης " + tried)) << text;
    EXPECT_NE(joined(text).find(". The analysis program " + tried + " could not start: "), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(".\n")) << text;
    for (const std::string& line : report_lines(text)) {
        EXPECT_TRUE(line.starts_with(PREFIX)) << line;
        EXPECT_LE(columns_of(line), 80u) << line;
    }
    EXPECT_EQ(p.output().find("Δεν ήταν"), std::string::npos) << "the report is on standard error only";
    return text;
}

TEST(GameHandOverE2E, WithoutTheAnalyserBesideTheGameItReportsAndEnds) {
    const std::string report = joined(failed_hand_over_report(nullptr));
    EXPECT_NE(report.find("δεν υπάρχει στον κατάλογο του παιχνιδιού"), std::string::npos) << report;
    EXPECT_NE(report.find("it is not in the game's directory."), std::string::npos) << report;
}

// A kestrima.prg that is there but whose interpreter is not: exec gives
// ENOENT for a file that exists, and the report says so, not that it is missing.
TEST(GameHandOverE2E, AnAnalyserWhoseInterpreterIsMissingIsReportedAsSuch) {
    const std::string missing_file = failed_hand_over_report(nullptr);
    const std::string missing_interpreter = failed_hand_over_report("#!/nonexistent/interpreter\n");
    EXPECT_NE(missing_interpreter, missing_file);
    const std::string sentence = joined(missing_interpreter);
    EXPECT_EQ(sentence.find("δεν υπάρχει στον κατάλογο"), std::string::npos) << sentence;
    EXPECT_NE(sentence.find("λείπει ο διερμηνέας ή ο φορτωτής"), std::string::npos) << sentence;
    EXPECT_GT(report_lines(missing_interpreter).size(), 1u) << "a report this long is broken into lines";
}

}  // namespace

// The game installed under a very long path: the hand-over still finds the
// analyser beside it, also past the length the kernel spells a link to.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_driver.h"

namespace {

using namespace game_e2e;
namespace fs = std::filesystem;

// A directory whose path is `length` characters long, made one name at a
// time (a path past PATH_MAX cannot be made whole), holding copies of the
// game and the analyser; removed the same way.
class DeepInstall {
public:
    explicit DeepInstall(std::size_t length) {
        std::string top = (fs::temp_directory_path() / "zk-e2e-XXXXXX").string();
        if (!mkdtemp(top.data())) throw std::runtime_error("mkdtemp failed");
        path_ = top;
        directories_.push_back(open(top.c_str(), O_DIRECTORY | O_CLOEXEC));
        while (path_.size() < length) {
            const std::string name(std::min<std::size_t>(length - path_.size() - 1, 200), 'd');
            if (mkdirat(directories_.back(), name.c_str(), 0700) != 0) throw std::runtime_error("mkdirat failed");
            directories_.push_back(openat(directories_.back(), name.c_str(), O_DIRECTORY | O_CLOEXEC));
            if (directories_.back() < 0) throw std::runtime_error("openat failed");
            names_.push_back(name);
            path_ += "/" + name;
        }
        for (const char* program : {"zervokant", "kestrima.prg"}) copy_in(program);
    }
    ~DeepInstall() {
        for (const char* program : {"zervokant", "kestrima.prg"}) unlinkat(directories_.back(), program, 0);
        for (std::size_t i = names_.size(); i > 0; --i) {
            close(directories_[i]);
            unlinkat(directories_[i - 1], names_[i - 1].c_str(), AT_REMOVEDIR);
        }
        close(directories_[0]);
        rmdir(path_.substr(0, path_.size() - length_of_names()).c_str());
    }
    DeepInstall(const DeepInstall&) = delete;
    DeepInstall& operator=(const DeepInstall&) = delete;

    const std::string& path() const { return path_; }
private:
    std::size_t length_of_names() const {
        std::size_t n = 0;
        for (const std::string& name : names_) n += name.size() + 1;
        return n;
    }
    void copy_in(const char* program) {
        std::ifstream in(built(program), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const int out = openat(directories_.back(), program, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700);
        if (out < 0 || write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("copying the program failed");
        close(out);
    }

    std::string path_;
    std::vector<std::string> names_;
    std::vector<int> directories_;
};

// The directory whose analyser path is `analyser_path` characters long.
constexpr std::size_t directory_for(std::size_t analyser_path) {
    return analyser_path - std::char_traits<char>::length("/kestrima.prg");
}

TEST(GameLongPathE2E, TheHandOverFindsTheAnalyserBesideTheGame) {
    // The analyser's path one short of PATH_MAX (the longest the kernel takes
    // whole) and exactly PATH_MAX (the first it refuses); then a directory
    // past the length the kernel spells a link to.
    for (const std::size_t length : {directory_for(PATH_MAX - 1), directory_for(PATH_MAX), std::size_t{4439}}) {
        SCOPED_TRACE("a directory of " + std::to_string(length) + " characters");
        const DeepInstall install(length);
        ASSERT_EQ(install.path().size(), length);
        PtyProgram::Options options = game_options();
        // Started by a relative name from its own directory: a path past
        // PATH_MAX cannot be run whole.
        options.working_directory = install.path();
        options.argv = {"./zervokant"};
        PtyProgram p(options);
        ASSERT_TRUE(shows_title(p));
        p.send(" ");
        ASSERT_TRUE(shows_menu(p));
        p.send("1\r");
        ASSERT_TRUE(shows(p, {{1, " ΖΕΡΒΟΚΑΝΤ - ΑΝΑΛΥΣΗ ΘΕΣΗΣ"},
                              {21, "Αν θέλετε, ο παίκτης που θα αντικαταστήσει τον τελευταίο αριθμό:"}}));
        end_by_stop_request(p, "1");
    }
}

}  // namespace

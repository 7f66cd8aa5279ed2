// The built programs' command line: --help and --version without any
// terminal, and an unknown argument refused before the terminal is touched.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game_driver.h"

namespace {

using namespace game_e2e;

// A default-constructed value is also what run_detached returns when a pipe cannot be made, so a
// failed setup shows up in the tests as status -1 with both texts empty.
struct Detached {
    int status = -1;  // the exit status, -1 when it did not exit by itself in time
    std::string out;
    std::string err;
};

// Runs a program in a session of its own, with no controlling terminal,
// standard input from /dev/null and its output into pipes.
Detached run_detached(const std::vector<std::string>& argv) {
    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // A freshly forked child is not a process group leader, so setsid succeeds and drops the
        // controlling terminal; redirecting the three descriptors alone would still let the
        // program open /dev/tty.
        setsid();
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        // The pointers borrow argv's strings, which stay alive until execve replaces the process
        // image. execve searches no PATH, so argv[0] must be a path, and the program gets just the
        // two variables in env.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        char* env[] = {const_cast<char*>("TERM=xterm-256color"), const_cast<char*>("LANG=C.UTF-8"), nullptr};
        execve(args[0], args.data(), env);
        // Reached only if execve fails. _exit skips the exit handlers and the stdio buffers copied
        // from the test process, which exit would run and flush a second time.
        _exit(127);
    }
    // While the parent held a write end open, read could never report end of file and the loop
    // would run to its deadline.
    close(out_pipe[1]);
    close(err_pipe[1]);
    Detached d;
    // Both pipes are polled together: reading one to its end first could block the program for
    // good once it had filled the other.
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* into[2] = {&d.out, &d.err};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int open_pipes = 2;
    while (open_pipes > 0 && std::chrono::steady_clock::now() < deadline) {
        // The 100 ms limit brings control back to the deadline check even when the program writes
        // nothing.
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !fds[i].revents) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                // End of file or a read error retires the pipe. poll ignores a negative descriptor
                // and sets its revents to 0, so the other pipe goes on alone.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (const pollfd& p : fds)
        if (p.fd >= 0) close(p.fd);
    // A pipe still open here means the deadline passed; without the kill, waitpid could wait
    // forever on a hung program.
    if (open_pipes > 0) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by a signal, or killed above, keeps -1, which no real exit status (0 to 255)
    // can equal.
    if (open_pipes == 0 && WIFEXITED(status)) d.status = WEXITSTATUS(status);
    return d;
}

// Counts line ends, so a last line without its newline is not counted.
std::size_t lines(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

const char* const PROGRAMS[] = {"zervokant", "kestrima.prg"};

TEST(ProgramArgumentsE2E, HelpWithoutATerminal) {
    for (const std::string name : PROGRAMS) {
        SCOPED_TRACE(name);
        const Detached d = run_detached({built(name), "--help"});
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.err, "");
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(d.out.rfind("Χρήση / Usage: " + name + " [--help | --version]\n", 0), 0u) << d.out;
        EXPECT_NE(d.out.find("Keys: "), std::string::npos) << d.out;
        EXPECT_NE(d.out.find("Manual: man 6 " + name + "\n"), std::string::npos) << d.out;
        EXPECT_EQ(d.out.find("\x1b"), std::string::npos);
    }
    EXPECT_NE(run_detached({built("zervokant"), "--help"}).out.find("kestrima.prg is looked for only in the directory"),
              std::string::npos);
}

TEST(ProgramArgumentsE2E, VersionWithoutATerminal) {
    for (const std::string name : PROGRAMS) {
        SCOPED_TRACE(name);
        const Detached d = run_detached({built(name), "--version"});
        EXPECT_EQ(d.status, 0);
        EXPECT_EQ(d.err, "");
        EXPECT_EQ(d.out, name + " " + ZK_VERSION + "\n");
    }
}

TEST(ProgramArgumentsE2E, AnUnknownArgumentIsOneLineAndStatus2) {
    for (const std::string name : PROGRAMS) {
        SCOPED_TRACE(name);
        const Detached d = run_detached({built(name), "--bogus"});
        EXPECT_EQ(d.status, 2);
        EXPECT_EQ(d.out, "");
        EXPECT_EQ(lines(d.err), 1u) << d.err;
        EXPECT_NE(d.err.find("'--bogus'"), std::string::npos) << d.err;
        EXPECT_NE(d.err.find("--help"), std::string::npos) << d.err;
    }
}

// An argument that would act on the terminal, or one too long for a line:
// one line of at most 80 columns, the argument quoted for the shell and cut.
TEST(ProgramArgumentsE2E, ARefusedArgumentIsQuotedAndCutToOneLine) {
    // Long enough to need cutting, yet below Linux's usual 128 KiB limit for a single argument,
    // past which execve itself would fail and the child exit with 127.
    const std::string huge(100'000, 'x');
    for (const std::string name : PROGRAMS) {
        SCOPED_TRACE(name);
        const Detached escaped = run_detached({built(name), "a\x1b[2Jb"});
        EXPECT_EQ(escaped.status, 2);
        // The shell joins three quoted pieces back into the argument: 'a', then $'\033' (octal for
        // the escape byte 0x1b), then '[2Jb'.
        EXPECT_EQ(escaped.err, name + ": άγνωστο όρισμα/unknown argument 'a'$'\\033''[2Jb' (--help)\n");
        const Detached long_one = run_detached({built(name), huge});
        EXPECT_EQ(long_one.status, 2);
        EXPECT_EQ(lines(long_one.err), 1u);
        EXPECT_NE(long_one.err.find("'xxxx"), std::string::npos) << long_one.err;
        EXPECT_NE(long_one.err.find("'… (--help)\n"), std::string::npos) << long_one.err;
        // Counts characters rather than bytes by skipping UTF-8 continuation bytes (10xxxxxx): ά
        // is 0xCE 0xAC and counts once, … has three bytes and counts once.
        const auto columns = std::count_if(long_one.err.begin(), long_one.err.end(),
                                           [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        EXPECT_LE(columns, 80 + 1) << "80 columns and the line end";
    }
}

// On a terminal, the refusal comes before any change to it.
TEST(ProgramArgumentsE2E, AnUnknownArgumentLeavesTheTerminalAlone) {
    for (const std::string name : PROGRAMS) {
        SCOPED_TRACE(name);
        PtyProgram::Options options;
        options.argv = {built(name), "extra"};
        PtyProgram p(options);
        const auto end = p.wait_exit();
        ASSERT_TRUE(end);
        EXPECT_TRUE(end->exited);
        EXPECT_EQ(end->code, 2);
        EXPECT_NE(p.screen_text().find(name + ": άγνωστο όρισμα/unknown argument 'extra'"), std::string::npos)
            << p.screen_text();
        EXPECT_EQ(p.output().find("\x1b"), std::string::npos) << "no escape sequence was written";
        EXPECT_TRUE(same_mode(p.terminal_mode(), p.initial_mode()));
    }
}

}  // namespace

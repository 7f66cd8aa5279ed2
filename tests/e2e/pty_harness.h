// A program run on a pseudo-terminal and read back through libvterm: keys
// in, screen out, plus exit status, terminal mode and signals, for e2e tests.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

// One cell as the terminal shows it.
struct ShownCell {
    std::string text;  // UTF-8; " " for an empty cell
    int fg = -1;       // palette index 0..15 (ANSI order), -1 the default colour
    int bg = -1;
    bool blink = false;
};

// The DOS colour of a palette index (the orders differ for 1..6), -1 for -1.
int dos_color(int palette_index);

struct ProgramExit {
    bool exited = false;  // ended by exit(): `code` is valid
    int code = 0;
    bool signaled = false;  // killed by a signal: `signal` is valid
    int signal = 0;
    rusage usage{};  // CPU time and memory of the program
};

// The text of a small /proc file (its first 4 KB), empty once the process is
// gone (a read of it then fails, which a stream would throw on).
std::string proc_text(const std::string& path);

// The UTF-8 bytes of a code point, as a terminal's cell holds it.
std::string utf8_of(std::uint32_t cp);

// What process `pid` (a child or a descendant) sleeps in: a wait for room to
// write (a write the terminal does not take, or poll(2) for POLLOUT), a
// poll(2) for input alone with no deadline or with one, or anything else
// (running, stopped, elsewhere).
enum class Sleep { WRITE, INPUT, INPUT_UNTIL, OTHER };
Sleep sleeps_in(pid_t pid);
inline bool waits_to_write(pid_t pid) { return sleeps_in(pid) == Sleep::WRITE; }

// Sends `sig` to process `pid` and waits until it has taken it (it is no
// longer pending); false on timeout.
bool signal_taken(pid_t pid, int sig, std::chrono::milliseconds timeout);

// Whether two terminal modes are the same in every flag, control character
// and speed; `differences` (if given) receives a readable list.
bool same_mode(const termios& a, const termios& b, std::string* differences = nullptr);

// Starts a program on a new pseudo-terminal and emulates the terminal. All
// reading happens in the wait functions; the accessors show what was read.
// Typical use:
//     PtyProgram p({.argv = {ZK_CONSOLE_PROBE}});
//     ASSERT_TRUE(p.wait_for_text("ready"));
//     p.send("\r");
//     auto end = p.wait_exit();
//     EXPECT_TRUE(same_mode(p.terminal_mode(), p.initial_mode()));
class PtyProgram {
public:
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout DEFAULT_TIMEOUT{3000};

    struct Options {
        std::vector<std::string> argv;  // argv[0] is the path of the program
        int rows = 25;
        int columns = 80;
        bool stdin_not_a_terminal = false;  // standard input from /dev/null
        std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8"};
        std::string working_directory;  // empty: the test's own; may be longer than PATH_MAX
        std::string stderr_path;        // empty: standard error on the terminal too
        // false: the emulation ignores the alternate screen, as GNU screen
        // does by default, so the main screen shows what is drawn there.
        bool alternate_screen = true;
    };

    explicit PtyProgram(Options options);
    ~PtyProgram();  // kills the program if it still runs
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    pid_t pid() const { return pid_; }

    // Input, as typed: bytes go to the program's terminal.
    void send(std::string_view bytes);
    // A paste: writes `bytes` while reading what the program writes, so that
    // neither side blocks the other. Whether all of them went in time.
    bool paste(std::string_view bytes, Timeout timeout);
    // Changes the window size (the program gets SIGWINCH).
    void resize(int rows, int columns);
    void signal(int sig);
    // Sends `sig` and waits, reading nothing, until the program has taken it
    // (it is no longer pending); false on timeout.
    bool signal_taken(int sig, Timeout timeout = DEFAULT_TIMEOUT);
    // Suspends or resumes the program's output (tcflow TCOOFF / TCOON on its
    // side of the terminal): its writes wait as on a terminal that stopped.
    void suspend_output(bool suspended);
    // Whether the program waits for the terminal to take output (see
    // sleeps_in).
    bool waits_on_terminal() const { return waits_to_write(pid_); }
    // Whether the program has read every byte typed and sleeps until a key
    // comes, with no deadline: a positive sign that it acted on all of them
    // and waits for nothing else.
    bool waits_for_key() const;
    // Closes our side of the terminal: a hang-up for the program.
    void hang_up();

    // Reads output until `done()` holds or `timeout` passes; returns done().
    bool wait_until(const std::function<bool()>& done, Timeout timeout = DEFAULT_TIMEOUT);
    // Waits until `utf8` appears on some row of the screen.
    bool wait_for_text(std::string_view utf8, Timeout timeout = DEFAULT_TIMEOUT);
    // Reads until the program has been silent for `quiet`.
    void settle(Timeout quiet = Timeout(100));
    // Waits for the program to end, reading its output; nothing on timeout.
    std::optional<ProgramExit> wait_exit(Timeout timeout = DEFAULT_TIMEOUT);
    // The same without reading its output, so that a terminal that stopped
    // reading stays so.
    std::optional<ProgramExit> wait_exit_unread(Timeout timeout = DEFAULT_TIMEOUT);
    // Waits for the program to stop itself (SIGSTOP or the like).
    bool wait_stopped(Timeout timeout = DEFAULT_TIMEOUT);

    // The screen as emulated: rows and columns are 1-based.
    std::string row_text(int row) const;  // trailing blanks removed
    std::string screen_text() const;      // all rows, '\n' between
    ShownCell cell(int row, int column) const;
    int cursor_row() const;
    int cursor_column() const;
    bool cursor_visible() const { return cursor_visible_; }
    bool alternate_screen() const { return alternate_screen_; }
    int bells() const { return bells_; }
    // Every byte the program wrote, in order.
    const std::string& output() const { return output_; }
    // Called after every read, once its bytes are on the emulated screen, with
    // their number: lets a test follow an animation read by read.
    void set_read_observer(std::function<void(std::size_t bytes)> observer) { read_observer_ = std::move(observer); }
    // Whether the last of "\e[?25h" / "\e[?25l" in the output is the former.
    bool cursor_shown_last() const;

    // The terminal's mode as it is now, and as it was before the program ran.
    termios terminal_mode() const;
    const termios& initial_mode() const { return initial_mode_; }
    // Sets the terminal's mode from outside, as another program would.
    void set_terminal_mode(const termios& mode);

private:
    // Reads what arrives within `wait`; whether anything came.
    bool read_some(Timeout wait);
    // wait4 with `options`; whether the program has ended (then `exit_` is set).
    bool reap(int options);

    int master_ = -1;
    pid_t pid_ = -1;
    std::optional<ProgramExit> exit_;
    bool eof_ = false;
    bool stopped_ = false;
    termios initial_mode_{};
    VTerm* vt_ = nullptr;
    VTermScreen* screen_ = nullptr;
    int rows_;
    int columns_;
    std::string output_;
    std::string unfed_;  // read but not yet given to libvterm (an unfinished UTF-8 character)
    bool cursor_visible_ = true;
    bool alternate_screen_ = false;
    int bells_ = 0;
    std::function<void(std::size_t)> read_observer_;

    friend struct PtyCallbacks;
};

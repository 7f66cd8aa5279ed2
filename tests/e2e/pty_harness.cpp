// The pseudo-terminal harness: openpty + fork, a poll loop that feeds the
// program's output to libvterm, and wait4 for the exit status and CPU time.
#include "pty_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <stdexcept>
#include <utility>

namespace {

// The two orders swap the red and blue bits, so 1 becomes 4 and 3 becomes 6, while 0, 2, 5 and 7
// stay put. The table is its own inverse.
constexpr int DOS_OF_PALETTE[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int palette_index(const VTermColor& c, bool foreground) {
    // The default test comes first because libvterm marks a default colour with a flag of its own,
    // beside the indexed or RGB type.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;  // a direct RGB colour: never sent by our programs
}

}  // namespace

// The number of leading one bits in the first byte gives the length, and each later byte carries
// six bits. U+20AC takes the third branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, giving E2 82 AC.
std::string utf8_of(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

int dos_color(int palette_index) {
    // The markers -1 (default) and -2 (RGB) from palette_index pass through unchanged.
    if (palette_index < 0 || palette_index > 15) return palette_index;
    // Bit 3 is the brightness and is the same in both orders; only the low three bits are mapped.
    // Index 9 gives 8 + 4 = 12.
    return (palette_index & 8) + DOS_OF_PALETTE[palette_index & 7];
}

// Every difference is collected before returning, so a failing test can print the whole list; the
// modes are equal exactly when that list is empty.
bool same_mode(const termios& a, const termios& b, std::string* differences) {
    std::string d;
    auto flag = [&d](const char* name, tcflag_t x, tcflag_t y) {
        if (x != y) d += std::string(name) + " " + std::to_string(x) + " != " + std::to_string(y) + "; ";
    };
    flag("c_iflag", a.c_iflag, b.c_iflag);
    flag("c_oflag", a.c_oflag, b.c_oflag);
    flag("c_cflag", a.c_cflag, b.c_cflag);
    flag("c_lflag", a.c_lflag, b.c_lflag);
    for (int i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) d += "c_cc[" + std::to_string(i) + "]; ";
    if (cfgetispeed(&a) != cfgetispeed(&b) || cfgetospeed(&a) != cfgetospeed(&b)) d += "speed; ";
    // Written on equality too, so the caller's string is then emptied rather than left with old
    // text.
    if (differences) *differences = d;
    return d.empty();
}

// libvterm's screen callbacks, with the harness as their user data.
struct PtyCallbacks {
    // Runs inside libvterm calls made on the harness, such as vterm_input_write in read_some, so
    // both flags are only as new as the last output read. Returning 1 tells libvterm the property
    // was handled.
    static int settermprop(VTermProp prop, VTermValue* value, void* user) {
        auto* p = static_cast<PtyProgram*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) p->cursor_visible_ = value->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) p->alternate_screen_ = value->boolean != 0;
        return 1;
    }
    static int bell(void* user) {
        ++static_cast<PtyProgram*>(user)->bells_;
        return 1;
    }
};

namespace {
// The slots are positional: the fourth is settermprop and the fifth is bell. libvterm keeps the
// pointer it is given, so the table must outlive every terminal and is therefore static.
const VTermScreenCallbacks SCREEN_CALLBACKS = {
    nullptr, nullptr, nullptr, PtyCallbacks::settermprop, PtyCallbacks::bell, nullptr, nullptr, nullptr,
};
}  // namespace

namespace {

// chdir, also to a path too long to name at once: then one name at a time.
bool change_directory(const std::string& path) {
    if (chdir(path.c_str()) == 0) return true;
    // Only an absolute path is walked piece by piece, and only when its length was the problem.
    // The walk moves the process as it goes, so a failure leaves it part of the way; the forked
    // child exits in that case.
    if (errno != ENAMETOOLONG || !path.starts_with("/") || chdir("/") != 0) return false;
    std::size_t at = 1;
    while (at < path.size()) {
        // For the last name find returns npos, the largest value, and min turns it into the end of
        // the path.
        const std::size_t next = std::min(path.find('/', at), path.size());
        // An empty name, as between the slashes of "/a//b", is skipped.
        if (next > at && chdir(path.substr(at, next - at).c_str()) != 0) return false;
        at = next + 1;
    }
    return true;
}

}  // namespace

// The terminal and the argument arrays are prepared before the fork, the emulator after it. What
// the program writes meanwhile waits in the kernel until the first read_some.
PtyProgram::PtyProgram(Options options) : rows_(options.rows), columns_(options.columns) {
    if (options.argv.empty()) throw std::invalid_argument("no program to run");
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows_);
    ws.ws_col = static_cast<unsigned short>(columns_);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty failed");
    // Without this the program would inherit a copy of our side, and closing ours in hang_up would
    // no longer hang the terminal up.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    // Taken before the fork, so the program cannot have changed anything yet; this is the
    // reference for same_mode at the end.
    tcgetattr(slave, &initial_mode_);

    // These pointers refer to the strings inside `options`, which is a by-value parameter and
    // lives until the constructor returns. execve needs the null at the end of both arrays.
    std::vector<char*> argv;
    for (auto& a : options.argv) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : options.environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The child: a session of its own with the terminal as controlling tty.
        if (login_tty(slave) != 0) _exit(126);
        // The fatal signals a test sends leave no core files behind.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // This must follow login_tty, which puts the terminal on descriptors 0, 1 and 2 and would
        // undo an earlier redirection. Exit status 126 means the set-up failed, 127 that execve
        // did.
        if (!options.stderr_path.empty()) {
            const int err = open(options.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err < 0) _exit(126);
            dup2(err, STDERR_FILENO);
            close(err);
        }
        if (!options.working_directory.empty() && !change_directory(options.working_directory)) _exit(126);
        if (options.stdin_not_a_terminal) {
            const int null = open("/dev/null", O_RDONLY);
            dup2(null, STDIN_FILENO);
            close(null);
        }
        // argv[0] is used as a path with no search through PATH, and the program sees just the
        // listed environment, nothing inherited from the test.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent must not hold the program's side: while it did, a read of master_ would never
    // report that the last holder had closed it, and eof_ would stay false.
    close(slave);

    vt_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &SCREEN_CALLBACKS, this);
    vterm_screen_enable_altscreen(screen_, options.alternate_screen ? 1 : 0);
    vterm_screen_reset(screen_, 1);
}

PtyProgram::~PtyProgram() {
    // Without a stored exit the child has not been collected, so its pid cannot have been given to
    // another process and is still right to signal. The blocking reap then leaves no zombie.
    if (!exit_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        kill(pid_, SIGCONT);
        reap(0);
    }
    if (master_ >= 0) close(master_);
    if (vt_) vterm_free(vt_);
}

// A write may take only part of the bytes, so the rest is sent in another round. It blocks while
// the terminal's input is full and reads no output meanwhile; paste is the one for large input.
void PtyProgram::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("writing to the terminal failed");
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool PtyProgram::paste(std::string_view bytes, Timeout timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const int flags = fcntl(master_, F_GETFL);
    // POLLOUT promises some room, not room for the whole chunk; a blocking write could stall here
    // and the program's output would go unread.
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    while (!bytes.empty() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{master_, POLLOUT, 0};
        if (poll(&p, 1, 5) > 0 && (p.revents & POLLOUT)) {
            const ssize_t n = write(master_, bytes.data(), std::min<std::size_t>(bytes.size(), 4096));
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
            else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
        }
        // Done in each round, also when nothing could be written: a program stuck on its own
        // output would not get round to reading the input. The flags are put back afterwards
        // because send relies on a blocking descriptor.
        read_some(Timeout(0));
    }
    fcntl(master_, F_SETFL, flags);
    return bytes.empty();
}

void PtyProgram::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    // The emulator is resized before the kernel is told, so what the program draws in answer to
    // SIGWINCH lands on a grid of the new size.
    vterm_set_size(vt_, rows, columns);
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &ws);
}

void PtyProgram::signal(int sig) { kill(pid_, sig); }

namespace {

// Whether `sig` is pending for process `pid`, sent to it or to one thread.
bool signal_pending(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // Signal 1 is bit 0 of the mask, so SIGTERM (15) is 0x4000. A process that is gone has no
    // status file, the loop does not run, and the signal counts as not pending.
    const unsigned long long bit = 1ULL << (sig - 1);
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("ShdPnd:") && !line.starts_with("SigPnd:")) continue;
        // Both labels are 7 characters long; stoull skips the tab after them and reads the mask as
        // hexadecimal.
        if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
    }
    return false;
}

}  // namespace

// The leading :: selects the free function; without it the name would find this member.
bool PtyProgram::signal_taken(int sig, Timeout timeout) { return ::signal_taken(pid_, sig, timeout); }

bool signal_taken(pid_t pid, int sig, std::chrono::milliseconds timeout) {
    kill(pid, sig);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (signal_pending(pid, sig)) {
        // A signal the process keeps blocked stays pending and ends here. One that ended the
        // process counts as taken.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool PtyProgram::waits_for_key() const {
    // O_NOCTTY keeps this terminal from becoming the test's own controlling terminal.
    const int program_side = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (program_side < 0) return false;
    // A poll of the program's side first hands it what the kernel still
    // holds on its way there (a plain FIONREAD would miss that on a busy
    // machine).
    pollfd p{program_side, POLLIN, 0};
    const int ready = poll(&p, 1, 0);
    int unread = -1;
    const int asked = ioctl(program_side, FIONREAD, &unread);
    close(program_side);
    // The sleep is checked last, once the input queue was seen empty. `unread` starts at -1 so
    // that it cannot pass for zero unless the ioctl filled it in.
    return ready == 0 && asked == 0 && unread == 0 && sleeps_in(pid_) == Sleep::INPUT;
}

void PtyProgram::suspend_output(bool suspended) {
    // Flow control acts on the side that writes: the program's, opened anew.
    const int program_side = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (program_side < 0) throw std::runtime_error("cannot open the program's side of the terminal");
    // The stop belongs to the terminal, not to this descriptor, so it outlasts the close and a
    // later call can lift it through a new one.
    const int done = tcflow(program_side, suspended ? TCOOFF : TCOON);
    close(program_side);
    if (done != 0) throw std::runtime_error("tcflow failed");
}

std::string proc_text(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

Sleep sleeps_in(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    // A blocking write: the kernel's wait for room in the terminal's buffer
    // (our programs never block in a read).
    if (proc_text(proc + "/wchan") == "wait_woken") return Sleep::WRITE;
    // poll or ppoll: the descriptors it waits on, read from the process.
    std::istringstream syscall(proc_text(proc + "/syscall"));
    long number = -1;
    std::uintptr_t fds = 0;
    std::size_t count = 0;
    std::uint64_t timeout = 0;  // poll: milliseconds, -1 for none; ppoll: a pointer, 0 for none
    // The line holds the call number in decimal, then its arguments in hexadecimal. For a running
    // process it is the word "running", the extraction fails and the answer is OTHER.
    if (!(syscall >> number >> std::hex >> fds >> count >> timeout)) return Sleep::OTHER;
#ifdef SYS_poll
    const bool polls = number == SYS_poll || number == SYS_ppoll;
    // poll's timeout is a 32-bit int in a 64-bit register, so -1 may show as ffffffff; the cast
    // makes it negative again.
    const bool no_deadline = number == SYS_poll ? static_cast<std::int32_t>(timeout) < 0 : timeout == 0;
#else
    const bool polls = number == SYS_ppoll;
    const bool no_deadline = timeout == 0;
#endif
    // Checked before `count` sizes a vector: for another system call that argument can be any
    // number.
    if (!polls || count == 0 || count > 16) return Sleep::OTHER;
    std::vector<pollfd> waited(count);
    const int memory = open((proc + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (memory < 0) return Sleep::OTHER;
    const auto size = static_cast<ssize_t>(count * sizeof(pollfd));
    // `fds` is an address in the other process, and the offset in its mem file is that same
    // address. A short read means the process moved on, so nothing is concluded from it.
    const bool read_all = pread(memory, waited.data(), static_cast<std::size_t>(size), static_cast<off_t>(fds)) == size;
    close(memory);
    if (!read_all) return Sleep::OTHER;
    const bool writes =
        std::any_of(waited.begin(), waited.end(), [](const pollfd& p) { return (p.events & POLLOUT) != 0; });
    // One descriptor polled for output is enough for WRITE, even if others are polled for input.
    return writes ? Sleep::WRITE : no_deadline ? Sleep::INPUT : Sleep::INPUT_UNTIL;
}

void PtyProgram::hang_up() {
    // The -1 keeps the destructor from closing the descriptor twice and makes terminal_mode throw;
    // eof_ makes read_some return at once while the waits go on collecting the exit.
    close(master_);
    master_ = -1;
    eof_ = true;
}

namespace {

// The length of the longest beginning of `bytes` that does not end inside a
// UTF-8 character.
std::size_t complete_utf8_prefix(const std::string& bytes) {
    std::size_t start = bytes.size();
    // A character is at most 4 bytes: look back for its lead byte.
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // For "a" E2 82 the lead byte is found at back = 2 and needs 3 bytes, so the result is 3 -
        // 2 = 1 and only "a" is complete. Four continuation bytes in a row find no lead, and
        // everything is passed on rather than held back for ever.
        start = need > back ? bytes.size() - back : bytes.size();
        break;
    }
    return start;
}

}  // namespace

// False can mean a timeout, an interrupted call or the end of output; callers look at eof_ to tell
// the last apart.
bool PtyProgram::read_some(Timeout wait) {
    if (eof_) return false;
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return false;
    if (n <= 0) {  // EIO: every holder of the other side has closed it
        eof_ = true;
        return false;
    }
    output_.append(buffer, static_cast<std::size_t>(n));
    // libvterm garbles a UTF-8 character split across two writes: hold back
    // an unfinished one until the rest of it has been read.
    unfed_.append(buffer, static_cast<std::size_t>(n));
    const std::size_t complete = complete_utf8_prefix(unfed_);
    vterm_input_write(vt_, unfed_.data(), complete);
    unfed_.erase(0, complete);
    // Called last so that the observer sees the updated screen. The number counts the bytes read,
    // including any still held back in unfed_.
    if (read_observer_) read_observer_(static_cast<std::size_t>(n));
    return true;
}

// done() is tested before the clock, so a condition that already holds succeeds even with a zero
// timeout.
bool PtyProgram::wait_until(const std::function<bool()>& done, Timeout timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const auto left = std::chrono::duration_cast<Timeout>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Waiting in slices of at most 20 ms lets done() be tested again even when it depends on
        // something other than output.
        if (!read_some(std::min(left, Timeout(20))) && eof_) {
            // Nothing more will come: give up once the program has ended.
            if (reap(WNOHANG)) return done();
            // After the end of output read_some returns at once, so this pause keeps the loop from
            // spinning until the program exits.
            poll(nullptr, 0, 5);
        }
    }
    return true;
}

bool PtyProgram::wait_for_text(std::string_view text, Timeout timeout) {
    // The screen is rendered anew for each test, rows joined by newlines, so text that wraps onto
    // a second row is not found as one piece.
    return wait_until([&] { return screen_text().find(text) != std::string::npos; }, timeout);
}

void PtyProgram::settle(Timeout quiet) {
    // The quiet period starts over with each read.
    while (read_some(quiet)) {
    }
}

bool PtyProgram::reap(int options) {
    // wait4 hands over a child's status only once, so the first result is kept and later calls
    // answer from it.
    if (exit_) return true;
    if (pid_ <= 0) return false;
    int status = 0;
    rusage usage{};
    // Zero (still running, under WNOHANG) and -1 both come out as "not ended".
    if (wait4(pid_, &status, options, &usage) != pid_) return false;
    // A stop is reported only when WUNTRACED is asked for, as wait_stopped does; the program still
    // lives, so exit_ stays empty.
    if (WIFSTOPPED(status)) {
        stopped_ = true;
        return false;
    }
    if (!(WIFEXITED(status) || WIFSIGNALED(status))) return false;
    ProgramExit e;
    e.exited = WIFEXITED(status);
    e.code = e.exited ? WEXITSTATUS(status) : 0;
    e.signaled = WIFSIGNALED(status);
    e.signal = e.signaled ? WTERMSIG(status) : 0;
    e.usage = usage;
    exit_ = e;
    return true;
}

std::optional<ProgramExit> PtyProgram::wait_exit(Timeout timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Reading while waiting matters: a program with more output than the terminal buffers
        // would otherwise block in its write and never exit.
        if (!read_some(Timeout(10)) && eof_) poll(nullptr, 0, 5);
    }
    // What it wrote before it ended is all there to read.
    while (read_some(Timeout(0))) {
    }
    return exit_;
}

std::optional<ProgramExit> PtyProgram::wait_exit_unread(Timeout timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!reap(WNOHANG)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return exit_;
}

bool PtyProgram::wait_stopped(Timeout timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // An earlier stop must not satisfy this wait; only one that reap collects from here on counts.
    // A program that ends instead gives false.
    stopped_ = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (reap(WNOHANG | WUNTRACED)) return false;
        if (stopped_) return true;
        if (!read_some(Timeout(10)) && eof_) poll(nullptr, 0, 5);
    }
    return false;
}

std::string PtyProgram::row_text(int row) const {
    std::string s;
    for (int c = 1; c <= columns_; ++c) s += cell(row, c).text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string PtyProgram::screen_text() const {
    std::string s;
    // No newline follows the last row, and blank rows stay as empty lines, so the line number
    // matches the row.
    for (int r = 1; r <= rows_; ++r) s += row_text(r) + (r < rows_ ? "\n" : "");
    return s;
}

ShownCell PtyProgram::cell(int row, int column) const {
    VTermScreenCell c{};
    // libvterm counts from 0, so cell(1, 1) reads position {0, 0}.
    VTermPos pos{row - 1, column - 1};
    vterm_screen_get_cell(screen_, pos, &c);
    ShownCell out;
    // A cell holds a base character and its combining marks, ended by a zero unless the array is
    // full.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i]; ++i) out.text += utf8_of(c.chars[i]);
    if (out.text.empty()) out.text = " ";
    // The defaults are resolved before the swap, so -1 changes places as well: reversed default
    // text on background 4 gives fg 4 and bg -1.
    out.fg = palette_index(c.fg, true);
    out.bg = palette_index(c.bg, false);
    // Reverse video shows each colour in the other's place.
    if (c.attrs.reverse) std::swap(out.fg, out.bg);
    out.blink = c.attrs.blink != 0;
    return out;
}

int PtyProgram::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
}

int PtyProgram::cursor_column() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
}

// This searches the raw bytes, so a program that never sent the show sequence gives false although
// cursor_visible_ starts out true.
bool PtyProgram::cursor_shown_last() const {
    const auto shown = output_.rfind("\x1b[?25h");
    const auto hidden = output_.rfind("\x1b[?25l");
    return shown != std::string::npos && (hidden == std::string::npos || hidden < shown);
}

termios PtyProgram::terminal_mode() const {
    termios t{};
    // Asking through our side works after the program has ended, which is when the final mode is
    // compared; after hang_up it throws.
    if (master_ < 0 || tcgetattr(master_, &t) != 0) throw std::runtime_error("the terminal is closed");
    return t;
}

void PtyProgram::set_terminal_mode(const termios& mode) {
    // TCSANOW applies the mode at once, without waiting for output to drain or dropping unread
    // input.
    if (master_ < 0 || tcsetattr(master_, TCSANOW, &mode) != 0) throw std::runtime_error("setting the mode failed");
}

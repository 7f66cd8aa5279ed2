// The terminal device: every change to the terminal is a step with its undo;
// waits are poll(2) with a deadline, and signals are acted on in the main flow.
#include "console/device/terminal_device.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "console/device/terminal_signals.h"

namespace {

constexpr std::string_view ENTER_ALTERNATE_SCREEN = "\x1b[?1049h";
// Colours reset, the screen cleared and the cursor homed and shown before the
// main screen comes back: a terminal without an alternate screen (GNU screen's
// default) is left clean too.
constexpr std::string_view LEAVE_ALTERNATE_SCREEN = "\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?1049l";

constexpr int READS_PER_COLLECT = 64;

bool g_device_active = false;

std::int64_t monotonic_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

termios make_raw(termios t) {
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // ISIG off: Ctrl+C, Ctrl+Z and Ctrl+\ arrive as bytes.
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

// The terminal calls, retried when a signal interrupts them. In the
// background a mode change stops the process (SIGTTOU) until it is in the
// foreground again; the SIGCONT then interrupts the call, which is retried.
template <typename Call>
int retried(Call call) {
    int r;
    while ((r = call()) != 0 && errno == EINTR) {
    }
    return r;
}

int set_mode(int fd, const termios& mode) {
    return retried([&] { return tcsetattr(fd, TCSANOW, &mode); });
}
int get_mode(int fd, termios& mode) {
    return retried([&] { return tcgetattr(fd, &mode); });
}
bool window_size(int fd, winsize& ws) {
    return retried([&] { return ioctl(fd, TIOCGWINSZ, &ws); }) == 0;
}

enum class WriteResult { DONE, INTERRUPTED, FAILED };

// Writes everything, over partial writes, unless a terminating signal comes
// meanwhile: the terminal may have stopped reading, and the signal is to be
// acted on now, not once the bytes are out.
WriteResult write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        if (terminal_signals::fatal_signal() != 0) return WriteResult::INTERRUPTED;
        const ssize_t n = write(fd, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            return WriteResult::FAILED;
        }
    }
    return WriteResult::DONE;
}

// The running program's path from /proc/self/exe, whatever its length, or
// empty (errno set). The kernel spells the link only up to PATH_MAX
// (ENAMETOOLONG beyond): then the path is read from /proc/self/maps, as the
// mapping that holds this very code.
std::string program_path() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) break;
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);  // perhaps cut short: read again
    }
    if (errno != ENAMETOOLONG) return {};
    const auto here = reinterpret_cast<std::uintptr_t>(&program_path);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // start-end perms offset device inode path
        std::istringstream fields(line);
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::string perms, offset, device, inode;
        if (!(fields >> std::hex >> start >> dash >> end >> perms >> offset >> device >> inode)) continue;
        if (here < start || here >= end) continue;
        std::string mapped;
        std::getline(fields >> std::ws, mapped);
        if (mapped.starts_with("/")) return mapped;
    }
    errno = ENAMETOOLONG;
    return {};
}

// The directory the running program was started from, or empty (errno set).
std::string program_directory() {
    const std::string exe = program_path();
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

// A directory opened one name at a time, for a path too long to open whole;
// -1 on failure (errno set).
int open_long_directory(const std::string& path) {
    int fd = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t at = 0;
    while (fd >= 0 && at < path.size()) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        if (next > at) {
            const int inner = openat(fd, path.substr(at, next - at).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            const int error = errno;
            close(fd);
            fd = inner;
            errno = error;
        }
        at = next + 1;
    }
    return fd;
}

}  // namespace

TerminalDevice::TerminalDevice(const TerminalDescription& description)
    : in_fd_(STDIN_FILENO), out_fd_(STDOUT_FILENO), decoder_(description.codeset), renderer_(description) {
    if (g_device_active) throw std::logic_error("only one terminal device at a time");
    if (get_mode(in_fd_, original_) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
    raw_ = make_raw(original_);
    origin_ns_ = monotonic_ns();
    g_device_active = true;
    try {
        apply(Step::SIGNALS);
        apply(Step::RAW_MODE);
        // Keys typed before the program started are not answers to it.
        retried([&] { return tcflush(in_fd_, TCIFLUSH); });
        apply(Step::ALTERNATE_SCREEN);
        check_size();
    } catch (...) {
        restore();
        throw;
    }
}

TerminalDevice::~TerminalDevice() { restore(); }

void TerminalDevice::apply(Step step) {
    switch (step) {
        case Step::SIGNALS:
            terminal_signals::install(in_fd_);
            break;
        case Step::RAW_MODE:
            if (set_mode(in_fd_, raw_) != 0) throw std::system_error(errno, std::generic_category(), "tcsetattr");
            terminal_signals::arm_mode_restore(in_fd_, original_);
            break;
        case Step::ALTERNATE_SCREEN:
            terminal_signals::arm_screen_restore(out_fd_, LEAVE_ALTERNATE_SCREEN);
            write_all(out_fd_, ENTER_ALTERNATE_SCREEN);
            renderer_.invalidate();
            break;
    }
    applied_.push_back(step);
}

void TerminalDevice::undo(Step step) noexcept {
    switch (step) {
        case Step::SIGNALS: terminal_signals::uninstall(); break;
        case Step::RAW_MODE:
            set_mode(in_fd_, original_);
            terminal_signals::disarm_mode_restore();
            break;
        case Step::ALTERNATE_SCREEN:
            terminal_signals::write_on_the_way_out(out_fd_, LEAVE_ALTERNATE_SCREEN);
            terminal_signals::disarm_screen_restore();
            break;
    }
}

void TerminalDevice::restore() noexcept {
    while (!applied_.empty()) {
        const Step step = applied_.back();
        applied_.pop_back();
        undo(step);
    }
    g_device_active = false;
}

void TerminalDevice::leave_terminal() noexcept {
    while (!applied_.empty() && applied_.back() != Step::SIGNALS) {
        const Step step = applied_.back();
        applied_.pop_back();
        undo(step);
    }
}

void TerminalDevice::enter_terminal() {
    apply(Step::RAW_MODE);
    apply(Step::ALTERNATE_SCREEN);
}

void TerminalDevice::act_on_signals() {
    if (const int sig = terminal_signals::fatal_signal()) {
        restore();
        throw TerminalEnded{128 + sig};
    }
    if (second_stop_request()) end_at_once();
    if (terminal_signals::take_suspend()) suspend();
    if (terminal_signals::take_continued()) {
        // Stopped and continued from outside: the shell may have changed the
        // mode and the screen meanwhile.
        set_mode(in_fd_, raw_);
        renderer_.invalidate();
        check_size();
    }
    if (terminal_signals::take_resized()) {
        renderer_.invalidate();
        check_size();
    }
}

// Ctrl+C pressed or SIGINT sent, twice in all.
bool TerminalDevice::second_stop_request() const { return stop_presses_ + terminal_signals::stop_requests() >= 2; }

// A second Ctrl+C while the first still waits: the player means it now.
void TerminalDevice::end_at_once() {
    restore();
    throw TerminalEnded{0};
}

void TerminalDevice::suspend() {
    // Where the kernel would drop the stop, the terminal is not given back
    // even for a moment: a Ctrl+\ typed meanwhile would kill the game.
    if (terminal_signals::stop_would_be_dropped()) return;
    const unsigned asked = terminal_signals::continues();
    leave_terminal();
    // The whole job stops, so that the shell sees it stopped even through
    // `make` or `sh -c`; unless it was continued since the stop was asked
    // (in the background, leaving the terminal stops it too, until `fg`).
    if (terminal_signals::continues() == asked) terminal_signals::stop_process_group();
    // Running again (or never stopped): the SIGCONT, if any, is this resume.
    terminal_signals::take_continued();
    enter_terminal();
    check_size();
}

// Shows the notice when the window is smaller than 80x24, or the screen
// (repainted whole) when it is large enough again or was resized. At 80x24
// row 25 is left out: the program never prints in it.
void TerminalDevice::check_size() {
    winsize ws{};
    const bool known = window_size(out_fd_, ws) && ws.ws_row > 0 && ws.ws_col > 0;
    const bool small = known && (ws.ws_row < PLAYABLE_ROWS || ws.ws_col < SCREEN_COLUMNS);
    if (small) {
        too_small_ = true;
        send(renderer_.render_too_small(ws.ws_row, ws.ws_col));
        return;
    }
    renderer_.set_rows(known && ws.ws_row < SCREEN_ROWS ? PLAYABLE_ROWS : SCREEN_ROWS);
    if (too_small_) renderer_.invalidate();
    too_small_ = false;
    repaint();
}

void TerminalDevice::repaint() {
    if (has_wanted_ && !too_small_) send(renderer_.render(wanted_));
}

void TerminalDevice::hang_up() {
    restore();
    throw TerminalEnded{128 + SIGHUP};
}

void TerminalDevice::send(const std::string& bytes) {
    if (bytes.empty()) return;
    switch (write_all(out_fd_, bytes)) {
        case WriteResult::DONE: return;
        case WriteResult::INTERRUPTED:
            // The frame is not all out; the next one must not build on it.
            renderer_.invalidate();
            // Entered again when this write came from act_on_signals itself
            // (the repaint after a resize or a suspend): sound, because each
            // flag is taken before it is acted on, and a terminating signal
            // ends by throwing, so nothing is acted on twice.
            act_on_signals();
            return;
        case WriteResult::FAILED: hang_up();
    }
}

void TerminalDevice::present(const Screen& screen) {
    act_on_signals();
    wanted_ = screen;
    has_wanted_ = true;
    std::string frame = too_small_ ? std::string() : renderer_.render(screen);
    frame += due_beeps();
    send(frame);
}

std::int64_t TerminalDevice::now_us() { return (monotonic_ns() - origin_ns_) / 1000; }

void TerminalDevice::collect_keys(std::deque<Key>& keys) {
    act_on_signals();
    send(due_beeps());
    // The program collects between frames: a flood of input (a paste, a
    // terminal that repeats) must not keep the next frame from coming, so
    // one call reads at most READS_PER_COLLECT times 256 bytes (16 KB) and
    // leaves the rest to the next.
    for (int i = 0; i < READS_PER_COLLECT && wait_for_input(now_us()); ++i) read_input(keys);
    decoder_.expire(now_us(), decoded_);
    dispatch(keys);
}

void TerminalDevice::discard_keys(std::deque<Key>& keys) {
    collect_keys(keys);
    // Whatever the decoder still holds was typed before now: it goes too.
    decoder_.expire(std::numeric_limits<std::int64_t>::max(), decoded_);
    dispatch(keys);
    keys.clear();
}

void TerminalDevice::wait_for_key(std::deque<Key>& keys) { pump(keys, std::nullopt, true); }

void TerminalDevice::sleep_until(std::int64_t deadline_us, std::deque<Key>& keys) {
    pump(keys, deadline_us, false);
}

void TerminalDevice::pump(std::deque<Key>& keys, std::optional<std::int64_t> until_us, bool until_key) {
    const std::size_t had = keys.size();
    for (;;) {
        act_on_signals();
        send(due_beeps());
        const std::int64_t now = now_us();
        if (until_key && keys.size() > had) return;
        if (until_us && now >= *until_us) return;
        std::optional<std::int64_t> wake = until_us;
        auto earlier = [&wake](std::optional<std::int64_t> t) {
            if (t && (!wake || *t < *wake)) wake = t;
        };
        earlier(decoder_.deadline_us());
        if (!beeps_.empty()) earlier(beeps_.front());
        if (wait_for_input(wake)) {
            read_input(keys);
        } else {
            // Nothing more came: a lone Esc whose time is up is the Esc key.
            decoder_.expire(now_us(), decoded_);
            dispatch(keys);
        }
    }
}

// Waits until input can be read (true) or `wake_us` has come, a signal
// arrived, or the call was interrupted (false). No deadline: wait for ever.
bool TerminalDevice::wait_for_input(std::optional<std::int64_t> wake_us) {
    int timeout_ms = -1;
    if (wake_us) {
        const std::int64_t left_us = *wake_us - now_us();
        // Rounded up: waking before the deadline would only loop back here.
        timeout_ms = left_us <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>((left_us + 999) / 1000, INT_MAX));
    }
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {terminal_signals::wake_fd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout_ms);
    if (ready <= 0) return false;
    if (fds[1].revents) terminal_signals::drain_wake();
    return fds[0].revents != 0;
}

void TerminalDevice::read_input(std::deque<Key>& keys) {
    char buffer[256];
    const ssize_t n = read(in_fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    // End of file or an error (EIO when the terminal is gone): never spin.
    if (n <= 0) hang_up();
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now_us(), decoded_);
    dispatch(keys);
}

void TerminalDevice::dispatch(std::deque<Key>& keys) {
    for (std::size_t i = 0; i < decoded_.size(); ++i) {
        switch (decoded_[i].kind) {
            case InputKind::KEY:
                // Nothing answers a question that the notice hides; beyond
                // the buffer's size keys are read and dropped.
                if (!too_small_ && keys.size() < KEY_BUFFER_SIZE) keys.push_back(std::move(decoded_[i].key));
                break;
            case InputKind::STOP_REQUEST:
                ++stop_presses_;
                if (second_stop_request()) {
                    decoded_.clear();
                    end_at_once();
                }
                break;
            case InputKind::SUSPEND:
                // Acted on where it was typed: keys before it are already
                // queued, and those after it, read in the same bytes, are
                // dispatched once the game runs again, as typed.
                suspend();
                break;
        }
    }
    decoded_.clear();
}

bool TerminalDevice::stop_requested() { return stop_presses_ > 0 || terminal_signals::stop_requested(); }

void TerminalDevice::sound_beep(std::int64_t start_us) { beeps_.push_back(start_us); }

std::string TerminalDevice::due_beeps() {
    std::string bells;
    const std::int64_t now = now_us();
    while (!beeps_.empty() && beeps_.front() <= now) {
        bells += '\a';
        beeps_.pop_front();
    }
    return bells;
}

TimeOfDay TerminalDevice::time_of_day() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    return {local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ts.tv_nsec / 10'000'000)};
}

StartFailure TerminalDevice::replace_program(const std::string& file_name) {
    using enum StartFailure::Step;
    const std::string directory = program_directory();
    if (directory.empty()) return {OWN_DIRECTORY, errno ? errno : ENOENT};
    const std::string path = directory + (directory == "/" ? "" : "/") + file_name;
    // A path the kernel would refuse whole is reached from its directory,
    // opened name by name. Shorter ones are run by their path, as a script
    // needs (its interpreter is given the path).
    const bool too_long = path.size() >= PATH_MAX;
    const int directory_fd = too_long ? open_long_directory(directory) : AT_FDCWD;
    if (too_long && directory_fd < 0) return {OWN_DIRECTORY, errno};
    const char* const name = too_long ? file_name.c_str() : path.c_str();
    // Found and runnable before the terminal is touched at all.
    if (faccessat(directory_fd, name, X_OK, 0) != 0) {
        const int error = errno;
        if (too_long) close(directory_fd);
        return {CHECK_FILE, error, path};
    }
    // The next program finds the terminal in its ordinary mode, and the
    // screen (still the alternate one) as it is.
    set_mode(in_fd_, original_);
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    if (too_long) execveat(directory_fd, name, argv, environ, 0);
    else execv(path.c_str(), argv);
    // An ENOENT here is not the file (it was found): its interpreter or
    // loader is missing.
    const int error = errno;
    if (too_long) close(directory_fd);
    set_mode(in_fd_, raw_);
    return {START, error, path};
}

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
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "console/device/program_path.h"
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

// A file description of the terminal of its own, non-blocking, for the
// frames: a terminal that takes no output then leaves the program free to read
// keys and act on signals, and standard output keeps the mode it shares with
// the shell. -1 where the terminal cannot be opened again.
int open_frame_writer(int fd) {
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    return open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

TerminalDevice::TerminalDevice(const TerminalDescription& description)
    : in_fd_(STDIN_FILENO), out_fd_(STDOUT_FILENO), decoder_(description.codeset), renderer_(description) {
    if (g_device_active) throw std::logic_error("only one terminal device at a time");
    if (get_mode(in_fd_, original_) != 0) throw std::system_error(errno, std::generic_category(), "tcgetattr");
    raw_ = make_raw(original_);
    origin_ns_ = monotonic_ns();
    frame_fd_ = open_frame_writer(out_fd_);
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

TerminalDevice::~TerminalDevice() {
    restore();
    if (frame_fd_ >= 0) close(frame_fd_);
}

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
            // Cut short, the full repaint that always follows starts clean.
            write_all(ENTER_ALTERNATE_SCREEN);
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

// Each pass acts on one request. A repaint it makes may be cut short by the
// next request, which the next pass then acts on.
void TerminalDevice::act_on_signals() {
    for (;;) {
        if (const int sig = terminal_signals::terminating_signal()) {
            restore();
            throw TerminalEnded{128 + sig};
        }
        if (second_stop_request()) end_at_once();
        if (take_suspend_request()) {
            suspend();
        } else if (terminal_signals::take_continued()) {
            // Stopped and continued from outside: the shell may have changed
            // the mode and the screen meanwhile.
            set_mode(in_fd_, raw_);
            renderer_.invalidate();
            check_size();
        } else if (terminal_signals::take_resized()) {
            renderer_.invalidate();
            check_size();
        } else if (frame_cut_short_) {
            // Cut short for a request that left the terminal as it was (a
            // suspend the kernel would have dropped): drawn again whole.
            check_size();
        } else {
            return;
        }
    }
}

// Ctrl+Z typed (also while a write waited) or SIGTSTP, taken.
bool TerminalDevice::take_suspend_request() {
    const bool typed = std::exchange(suspend_typed_, false);
    const bool sent = terminal_signals::take_suspend();
    return typed || sent;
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

TerminalDevice::Sent TerminalDevice::send(const std::string& bytes) {
    if (bytes.empty()) return Sent::ALL;
    switch (write_all(bytes)) {
        case Sent::ALL:
            frame_cut_short_ = false;
            return Sent::ALL;
        case Sent::CUT_SHORT:
            // The frame is not all out; the next one must not build on it.
            renderer_.invalidate();
            frame_cut_short_ = true;
            return Sent::CUT_SHORT;
        case Sent::FAILED: break;
    }
    hang_up();
}

TerminalDevice::Sent TerminalDevice::write_all(std::string_view data) {
    const int fd = frame_fd_ >= 0 ? frame_fd_ : out_fd_;
    while (!data.empty()) {
        if (must_stop_writing()) return Sent::CUT_SHORT;
        const ssize_t n = write(fd, data.data(), data.size());
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (!(n < 0 && errno == EAGAIN)) return Sent::FAILED;
        // The terminal takes nothing now: wait for room, a key or a signal.
        // A signal's wake byte is emptied here; its flag stays for the main
        // flow, which looks at every flag after each write.
        pollfd fds[3] = {{fd, POLLOUT, 0}, {in_fd_, POLLIN, 0}, {terminal_signals::wake_fd(), POLLIN, 0}};
        if (poll(fds, 3, -1) <= 0) continue;
        if (fds[2].revents) terminal_signals::drain_wake();
        if (fds[1].revents && !read_while_writing()) return Sent::FAILED;
    }
    return Sent::ALL;
}

bool TerminalDevice::must_stop_writing() const {
    return terminal_signals::terminating_signal() != 0 || second_stop_request() || suspend_typed_ ||
           terminal_signals::suspend_pending();
}

bool TerminalDevice::read_while_writing() {
    char buffer[256];
    const ssize_t n = read(in_fd_, buffer, sizeof buffer);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    std::vector<DecodedInput> read;
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)), now_us(), read);
    for (DecodedInput& input : read) {
        switch (input.kind) {
            case InputKind::KEY:
                if (typed_while_writing_.size() < KEY_BUFFER_SIZE) typed_while_writing_.push_back(std::move(input));
                break;
            case InputKind::STOP_REQUEST: ++stop_presses_; break;
            case InputKind::SUSPEND: suspend_typed_ = true; break;
        }
    }
    return true;
}

void TerminalDevice::present(const Screen& screen) {
    act_on_signals();
    wanted_ = screen;
    has_wanted_ = true;
    std::string frame = too_small_ ? std::string() : renderer_.render(screen);
    frame += due_beeps();
    if (send(frame) == Sent::CUT_SHORT) act_on_signals();
}

std::int64_t TerminalDevice::now_us() { return (monotonic_ns() - origin_ns_) / 1000; }

void TerminalDevice::collect_keys(std::deque<Key>& keys) {
    send(due_beeps());
    act_on_signals();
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
        // Signals looked at after the last write before each wait: a write
        // may have emptied the wake-up pipe.
        send(due_beeps());
        act_on_signals();
        dispatch(keys);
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
    // Keys read while a write waited were typed before those read since.
    if (!typed_while_writing_.empty()) {
        decoded_.insert(decoded_.begin(), std::make_move_iterator(typed_while_writing_.begin()),
                        std::make_move_iterator(typed_while_writing_.end()));
        typed_while_writing_.clear();
    }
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
    // Read while a suspend above repainted: they follow.
    if (!typed_while_writing_.empty()) dispatch(keys);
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
    // Found and runnable before the terminal is touched at all.
    const ProgramBeside next(file_name);
    if (next.failure()) return *next.failure();
    // The next program finds the terminal in its ordinary mode, and the
    // screen (still the alternate one) as it is.
    set_mode(in_fd_, original_);
    // An ENOENT here is not the file (it was found): its interpreter or
    // loader is missing.
    const int error = next.run();
    set_mode(in_fd_, raw_);
    return {StartFailure::Step::START, error, next.path()};
}

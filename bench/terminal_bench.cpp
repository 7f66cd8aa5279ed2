// Figures of the terminal device: bytes per frame from the renderer, and, over
// a pseudo-terminal, start-up time, key-to-echo time and CPU while idle.
//
//   terminal_bench [idle seconds, default 10]
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "console/cp737.h"
#include "console/device/renderer.h"
#include "console/device/run_on_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

void put(Screen& s, int row, int column, std::string_view cp, int fg = 7, int bg = 0, bool blink = false) {
    for (char ch : cp)
        s.at(row, column++) = Cell{static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fg), blink,
                                   static_cast<std::uint8_t>(bg)};
}

// The title screen's layout: box, banner, two Greek lines.
Screen title_screen() {
    Screen s;
    // Declared, then filled: clang 14 crashes on a string initialised from a _cp literal.
    std::string top, middle, bottom;
    top += "╔"_cp, middle += "║"_cp, bottom += "╚"_cp;
    for (int i = 0; i < 36; ++i) top += "═"_cp, bottom += "═"_cp;
    middle += std::string(12, ' ') + std::string("ΖΕΡΒΟΚΑΝΤ"_cp) + std::string(13, ' ');
    top += "╗"_cp, bottom += "╝"_cp, middle += "║"_cp;
    put(s, 7, 20, top);
    put(s, 8, 20, middle);
    put(s, 9, 20, bottom);
    std::string banner;
    while (banner.size() < 80) banner += "ΠΑΙΧΝΙΔΙ ΝΙΜ "_cp;
    put(s, 15, 1, std::string_view(banner).substr(0, 80), 0, 7);
    put(s, 20, 25, "Για οδηγίες πατήστε <ENTER>."_cp);
    put(s, 22, 17, "Για είσοδο στο παιχνίδι πατήστε άλλο κουμπί."_cp);
    s.cursor_row = 23;
    return s;
}

void renderer_figures() {
    Renderer r;
    Screen s = title_screen();
    std::printf("first full screen (title layout): %zu bytes\n", r.render(s).size());

    // The computer's move mark: blinking black on light grey, cursor hidden.
    s.cursor_visible = false;
    r.render(s);
    put(s, 5, 4, "<-----"_cp, 0, 7, true);
    std::printf("frame drawing 6 cells in one row: %zu bytes\n", r.render(s).size());
    put(s, 5, 4, "      "_cp);
    put(s, 12, 4, "<-----"_cp, 0, 7, true);
    std::printf("frame moving the 6-cell mark to another row (12 cells): %zu bytes\n", r.render(s).size());
    std::size_t total = 0, worst = 0;
    for (int column = 5; column <= 40; ++column) {
        put(s, 12, column - 1, " "_cp);
        put(s, 12, column, "<-----"_cp, 0, 7, true);
        const std::size_t n = r.render(s).size();
        total += n;
        worst = std::max(worst, n);
    }
    std::printf("slide one column per frame, 36 frames: %zu bytes in all, at most %zu a frame\n", total, worst);
}

// The program on the pseudo-terminal: the title screen, then each key shown
// in row 1, until "q".
void echo_program(Device& device) {
    Screen s = title_screen();
    std::deque<Key> keys;
    device.present(s);
    for (;;) {
        device.wait_for_key(keys);
        const Key key = keys.front();
        keys.pop_front();
        if (key == "q") return;
        put(s, 1, 1, key);
        device.present(s);
    }
}

// Reads what the program wrote within `ms`; the number of bytes.
std::size_t drain(int master, int ms) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return 0;
    char buffer[8192];
    const ssize_t n = read(master, buffer, sizeof buffer);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

double cpu_ms(const rusage& u) {
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 +
            static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec)) / 1e3;
}

// Runs the echo program on a pseudo-terminal, waits `idle_seconds` with no
// key, ends it; returns its CPU time in ms. `report` prints the timings.
double pty_run(int idle_seconds, bool report) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    const auto started = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) {
        std::perror("forkpty");
        return -1;
    }
    if (pid == 0) _exit(run_on_terminal(echo_program));

    // Start-up: until the first frame is all out.
    std::size_t got = 0;
    while (got < 2000 && ms_since(started) < 2000) got += drain(master, 100);
    const double startup = ms_since(started);
    while (drain(master, 20) > 0) {
    }

    std::vector<double> echoes;
    for (int i = 0; i < 20; ++i) {
        const char key = static_cast<char>('A' + i);  // never "q", which ends it
        const auto t = Clock::now();
        if (write(master, &key, 1) != 1 || drain(master, 1000) == 0) break;
        echoes.push_back(ms_since(t));
    }

    const auto idle_start = Clock::now();
    while (ms_since(idle_start) < idle_seconds * 1000.0) drain(master, 200);
    if (write(master, "q", 1) != 1) std::perror("write");
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(master);
    if (report) {
        std::printf("start to first complete screen (fork included): %.2f ms\n", startup);
        if (!echoes.empty()) {
            std::sort(echoes.begin(), echoes.end());
            std::printf("key to echo over the pseudo-terminal: median %.3f ms, worst %.3f ms (%zu keys)\n",
                        echoes[echoes.size() / 2], echoes.back(), echoes.size());
        }
        std::printf("peak memory of the program: %ld KB\n", usage.ru_maxrss);
    }
    return cpu_ms(usage);
}

}  // namespace

int main(int argc, char** argv) {
    const int idle_seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    renderer_figures();
    // The same run with and without the wait: the difference is the wait's CPU.
    const double busy = pty_run(0, true);
    const double idle = pty_run(idle_seconds, false);
    std::printf("CPU of a run without waiting: %.2f ms; with %d s waiting for a key: %.2f ms; "
                "the wait: %.2f ms\n", busy, idle_seconds, idle, idle - busy);
    return 0;
}

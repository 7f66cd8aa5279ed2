// Figures of the real game on the end-to-end tests' pseudo-terminal: start to
// the complete title, key to echo, CPU while waiting for a key, peak memory,
// and the 0.4 s pause and both slides in timer tick periods. Markdown rows.
//
//   program_bench PATH_OF_ZERVOKANT [idle seconds, default 10]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "console/device/fake_device.h"
#include "console/device/renderer.h"
#include "console/text_console.h"
#include "pty_harness.h"

namespace {

using Clock = std::chrono::steady_clock;
using Timeout = PtyProgram::Timeout;
constexpr double TICK_MS = 1000.0 / TICKS_PER_SECOND;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// What the game writes first: the alternate screen, then the title in one frame.
std::string expected_start_output() {
    FakeDevice device;
    TextConsole con(device);
    GameState g;
    try {
        run_program(con, g);
    } catch (const FakeDevice::ScriptExhausted&) {
    }
    Renderer renderer;
    return "\x1b[?1049h" + renderer.render(device.last_frame());
}

// One write of the program as read back: when it came and how long it was.
struct Burst {
    Clock::time_point at;
    std::size_t bytes;
};

PtyProgram::Options game_options(const char* path) {
    PtyProgram::Options options;
    options.argv = {path};
    return options;
}

// The game on the tests' 80x25 pseudo-terminal, each read timed as it comes.
class Game {
public:
    explicit Game(const char* path) : started_(Clock::now()), p_(game_options(path)) {
        p_.set_read_observer([this](std::size_t n) {
            const auto now = Clock::now();
            // Bytes within 5 ms of the last belong to the same write.
            if (!bursts_.empty() && ms_between(bursts_.back().at, now) < 5.0 && !new_burst_) {
                bursts_.back().bytes += n;
            } else {
                bursts_.push_back({now, n});
            }
            new_burst_ = false;
        });
    }

    Clock::time_point started() const { return started_; }

    // Until `n` bytes have come in all; when the last of them came.
    Clock::time_point read_until_size(std::size_t n) {
        p_.wait_until([&] { return p_.output().size() >= n; });
        return Clock::now();
    }

    // Reads until the game has been silent for `quiet_ms`.
    void settle(double quiet_ms = 150) { p_.settle(Timeout(static_cast<int>(quiet_ms))); }

    // Reads for `ms`, whatever comes.
    void read_for(double ms) {
        const auto until = Clock::now() + std::chrono::microseconds(static_cast<std::int64_t>(ms * 1000));
        p_.wait_until([&] { return Clock::now() >= until; }, Timeout(static_cast<int>(ms) + 1000));
    }

    // Sends `bytes` and returns the bursts that follow until silence.
    std::vector<Burst> send_and_collect(const std::string& bytes, double quiet_ms = 300) {
        settle(30);
        const std::size_t first = bursts_.size();
        new_burst_ = true;
        p_.send(bytes);
        sent_at_ = Clock::now();
        settle(quiet_ms);
        return std::vector<Burst>(bursts_.begin() + static_cast<std::ptrdiff_t>(first), bursts_.end());
    }
    Clock::time_point sent_at() const { return sent_at_; }

    // Ctrl+Break, a key and Enter end the game at any question; its usage.
    rusage finish() {
        p_.send("\x03x\r");
        const std::optional<ProgramExit> end = p_.wait_exit();
        if (!end) std::fprintf(stderr, "the game did not end\n");
        return end ? end->usage : rusage{};
    }

    const std::string& output() const { return p_.output(); }

private:
    Clock::time_point started_;
    PtyProgram p_;
    Clock::time_point sent_at_;
    std::vector<Burst> bursts_;
    bool new_burst_ = true;
};

double cpu_ms(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Start-up runs: time to the complete title, and the CPU of a run that ends
// at once (the baseline of the idle figure).
void start_up(const char* path, const std::string& expected, double& cpu_baseline) {
    std::vector<double> times, cpu;
    bool same = true;
    for (int i = 0; i < 20; ++i) {
        Game game(path);
        const auto done = game.read_until_size(expected.size());
        times.push_back(ms_between(game.started(), done));
        same = same && game.output().compare(0, expected.size(), expected) == 0;
        game.settle(50);
        cpu.push_back(cpu_ms(game.finish()));
    }
    cpu_baseline = median(cpu);
    std::printf("| start to the complete title (fork, exec, %zu bytes) | median %.2f ms, worst %.2f ms (20 runs)%s | under 20 ms |\n",
                expected.size(), median(times), *std::max_element(times.begin(), times.end()),
                same ? "" : " (the output differed from the expected title)");
}

void idle_cpu(const char* path, const std::string& expected, int seconds, double baseline) {
    Game game(path);
    game.read_until_size(expected.size());
    game.read_for(seconds * 1000.0);
    const double total = cpu_ms(game.finish());
    std::printf("| CPU while waiting %d s for a key | %.2f ms (%.2f ms in all, less %.2f ms for a run without the wait) | under 10 ms |\n",
                seconds, total - baseline, total, baseline);
}

// Interval statistics of bursts [from, to] in tick periods.
void print_frames(const char* what, const std::vector<Burst>& b, std::size_t from, std::size_t to, const char* target) {
    std::vector<double> gaps;
    for (std::size_t i = from + 1; i <= to; ++i) gaps.push_back(ms_between(b[i - 1].at, b[i].at));
    const double span = ms_between(b[from].at, b[to].at);
    std::printf("| %s: %zu frames | %.1f ms = %.2f tick periods from the first frame to the last; between frames %.1f-%.1f ms | %s |\n",
                what, to - from + 1, span, span / TICK_MS, *std::min_element(gaps.begin(), gaps.end()),
                *std::max_element(gaps.begin(), gaps.end()), target);
}

// A game: the menu (key to echo there), a setup typed in, the computer's move
// first, then the person's; frames timed as they come, and the peak memory.
void play(const char* path, const std::string& expected) {
    Game game(path);
    game.read_until_size(expected.size());
    game.settle();
    game.send_and_collect("x");  // the menu

    std::vector<double> echoes;
    for (int i = 0; i < 30; ++i) {
        const auto b = game.send_and_collect(std::string(1, static_cast<char>('a' + i % 26)), 40);
        if (!b.empty()) echoes.push_back(ms_between(game.sent_at(), b.front().at));
    }
    std::sort(echoes.begin(), echoes.end());
    if (!echoes.empty())
        std::printf("| key to echo (menu line, %zu keys) | median %.3f ms, worst %.3f ms | under 5 ms |\n", echoes.size(),
                    echoes[echoes.size() / 2], echoes.back());
    game.send_and_collect("\x1b");

    // Last mover wins, low level, three numbers typed in: 5 9 9.
    for (const char* answer : {"\r", "2", "1", "3\r", "2", "5\r", "9\r", "9\r"}) game.send_and_collect(answer);

    // The computer moves first: the 0.4 s pause, then 37 frames, the last
    // together with the next question. The first slide step begins on a
    // tick boundary, so it is one whole tick.
    const auto computer = game.send_and_collect("2", 800);
    if (computer.size() == 38) {
        const double pause = ms_between(computer[0].at, computer[1].at) - TICK_MS;
        std::printf("| the 0.4 s pause (7 ticks from any phase of the first) | %.1f ms = %.2f tick periods | 6-7 periods |\n",
                    pause, pause / TICK_MS);
        print_frames("computer's slide", computer, 1, 37, "36 periods between 37 frames");
        const double whole = ms_between(computer[1].at, computer[37].at) + TICK_MS;
        std::printf("| computer's slide from the end of the pause | %.1f ms = %.2f tick periods | 36-37 periods |\n", whole,
                    whole / TICK_MS);
    } else {
        std::printf("| computer's move | %zu writes seen, 38 expected | |\n", computer.size());
    }

    // The person names a 9 (one is left whatever the computer took): the
    // dialog is cleared at once, then 35 frames, the last with the question.
    game.send_and_collect("9");
    const auto person = game.send_and_collect("\r", 800);
    if (person.size() == 36) {
        print_frames("person's slide", person, 1, 35, "34 periods between 35 frames");
        const double first = ms_between(game.sent_at(), person[1].at);
        std::printf("| person's slide: Enter to the first frame | %.1f ms = %.2f tick periods | at most 1 period |\n", first,
                    first / TICK_MS);
    } else {
        std::printf("| person's move | %zu writes seen, 36 expected | |\n", person.size());
    }

    const rusage usage = game.finish();
    std::printf("| peak memory (resident, the game after a setup and two moves) | %ld KB | under 4 MB |\n", usage.ru_maxrss);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH_OF_ZERVOKANT [idle seconds]\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    const int idle_seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    const std::string expected = expected_start_output();
    double baseline = 0;
    start_up(path, expected, baseline);
    play(path, expected);
    idle_cpu(path, expected, idle_seconds, baseline);
    return 0;
}

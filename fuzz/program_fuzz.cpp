// Fuzz target for the whole program on the fake device: the input is a script
// of keys, numbers of the board, extended keys, Ctrl+Break and keys typed
// ahead at later times. After every frame the screen and the game state must
// be sound.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "checking_device.h"
#include "console/cp737.h"
#include "console/keys.h"
#include "game/game_state.h"
#include "script_reader.h"

namespace {

// From the start of a game until the next setup clears the numbers, the
// current statistics must be those of the current numbers. (The setup leaves
// the last game's statistics in place until the next game begins.)
struct GameWatch {
    bool in_game = false;

    void check(const GameState& g) {
        if (g.size < 0 || g.size > MAX_SIZE) fuzz_failure("size out of range", g.size);
        bool start_all_zero = true, same_as_start = true;
        for (std::int16_t p = 1; p <= MAX_SIZE; ++p) {
            const std::int16_t cur = g.current_numbers[index_of(p)];
            const std::int16_t start = g.start_numbers[index_of(p)];
            if (cur < 0 || cur > MAX_NUMBER || start < 0 || start > MAX_NUMBER)
                fuzz_failure("number out of 0..99", p, cur);
            if (p > g.size && (cur != 0 || start != 0)) fuzz_failure("number beyond the size", p, cur);
            if (start != 0) start_all_zero = false;
            if (cur != start) same_as_start = false;
        }
        if (start_all_zero) in_game = false;  // a setup has begun
        else if (same_as_start) in_game = true;  // a game has begun
        if (!in_game) return;
        for (std::int16_t p = 1; p <= g.size; ++p)
            if (g.current_numbers[index_of(p)] > g.start_numbers[index_of(p)])
                fuzz_failure("a number grew", p, g.current_numbers[index_of(p)]);
        const CollectionStats s = compute_stats(g.current_numbers, g.size);
        if (s.sum != g.current_stats.sum) fuzz_failure("current_stats.sum", g.current_stats.sum, s.sum);
        if (s.nonzero != g.current_stats.nonzero)
            fuzz_failure("current_stats.nonzero", g.current_stats.nonzero, s.nonzero);
        if (s.above_one != g.current_stats.above_one)
            fuzz_failure("current_stats.above_one", g.current_stats.above_one, s.above_one);
        if (s.max != g.current_stats.max) fuzz_failure("current_stats.max", g.current_stats.max, s.max);
        if (s.xor_all != g.current_stats.xor_all)
            fuzz_failure("current_stats.xor_all", g.current_stats.xor_all, s.xor_all);
    }
};

// One step of the script: keys for the program to read now, or a Ctrl+Break
// or a key that arrives later (time jumps ahead to it when nothing else comes).
//   "\n"     Enter
//   "#" p    the number at position p % 18 + 1 of the board, typed, and Enter
//   "~" t    Ctrl+Break: now (t = 0) or t x 20 ms from now
//   "@" t k  the key k, typed t x 20 ms from now
//   "^" s    the extended key s
//   "<"      Backspace
//   "!" e    from now on the analysis program cannot be started (e odd) or can (e even)
//   other    that byte as a key (13 is Enter too, 27 Esc)
void script_step(ScriptReader& in, CheckingDevice& device, const GameState& g, std::vector<Key>& keys) {
    constexpr std::int64_t STEP_US = 20'000;
    const std::uint8_t b = in.byte();
    switch (b) {
        case '\n': keys.push_back(KEY_ENTER); break;
        case '#': {
            const auto p = static_cast<std::size_t>(in.byte() % MAX_SIZE + 1);
            for (char c : std::to_string(g.current_numbers[p])) keys.push_back(character_key(c));
            keys.push_back(KEY_ENTER);
            break;
        }
        case '~': {
            const int t = in.byte();
            if (t == 0) device.press_ctrl_break();
            else device.ctrl_break_at(device.now_us() + t * STEP_US);
            break;
        }
        case '@': {
            const std::int64_t at = device.now_us() + in.byte() * STEP_US;
            device.type_at(at, character_key(static_cast<char>(in.byte())));
            break;
        }
        case '^': keys.push_back(extended_key(in.byte())); break;
        case '<': keys.push_back(KEY_BACKSPACE); break;
        case '!': device.set_replace_error(in.byte() % 2 != 0 ? ENOENT : 0); break;
        default: keys.push_back(character_key(static_cast<char>(b))); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScriptReader in(data, size);
    // The first four bytes are the time of day, which gives the seed.
    TimeOfDay time;
    time.hour = in.in_range(0, 23);
    time.minute = in.in_range(0, 59);
    time.second = in.in_range(0, 59);
    time.hundredths = in.in_range(0, 99);
    CheckingDevice device(time);
    TextConsole con(device);
    GameState g;
    GameWatch watch;
    device.on_frame = [&](const Screen&) { watch.check(g); };
    // Keys come as the program asks; none left when the input is used up.
    device.set_responder([&](const Screen&) {
        std::vector<Key> keys;
        while (keys.empty() && !in.done()) script_step(in, device, g, keys);
        return keys;
    });
    try {
        run_program(con, g);
    } catch (const FakeDevice::ScriptExhausted&) {
    } catch (const StopRequested&) {
    } catch (const FakeDevice::ProgramStarted& r) {
        if (r.file_name != "kestrima.prg") fuzz_failure("handed over to another program");
    } catch (const ProgramStartFailed& f) {
        if (f.message.empty()) fuzz_failure("a failed hand-over without a message");
    }
    watch.check(g);
    // To see where an input leads: the last frame and the number of frames.
    if (std::getenv("ZK_FUZZ_SHOW")) {
        for (int r = 1; r <= SCREEN_ROWS; ++r) std::fprintf(stderr, "%s\n", cp737::to_utf8(device.last_frame().text(r)).c_str());
        std::fprintf(stderr, "%d frames, %lld us\n", device.frames_presented(), static_cast<long long>(device.now_us()));
    }
    return 0;
}

// The same-behaviour check: many seeded random key runs of the game and of
// kestrima.prg on the fake device, each frame, beep, ending and virtual time hashed.
//
//   behaviour_hash [runs, default 2000] [first seed, default 1]
//
// Prints, for each program, the runs, frames, beeps and one hash, and the
// hash of the bytes the renderer sends for those frames. A change meant to keep
// behaviour as it is must leave every figure as it was.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analyser/analyser.h"
#include "app/run_program.h"
#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/device/renderer.h"
#include "console/keys.h"
#include "console/random.h"
#include "console/text_console.h"

namespace {

// FNV-1a, 64 bits: the same figure on every machine.
class Hash {
public:
    void add(std::string_view bytes) {
        for (char c : bytes) add_byte(static_cast<std::uint8_t>(c));
    }
    void add(std::int64_t n) {
        for (int i = 0; i < 8; ++i) add_byte(static_cast<std::uint8_t>(static_cast<std::uint64_t>(n) >> (8 * i)));
    }
    std::uint64_t value() const { return h_; }

private:
    void add_byte(std::uint8_t b) {
        h_ ^= b;
        h_ *= 0x100000001B3ull;
    }
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

struct Figures {
    long runs = 0;
    long frames = 0;
    long beeps = 0;
    long rendered_bytes = 0;
    std::map<std::string, long> endings;  // how many runs ended each way
    std::map<std::string, long> sights;   // how many answers each screen saw
    Hash behaviour;
    Hash rendered;
};

// Every frame goes into the figures as it is presented, with the virtual time
// it was shown at, and through a renderer as the terminal would get it.
class HashingDevice : public FakeDevice {
public:
    HashingDevice(TimeOfDay time, Figures& figures) : FakeDevice(time), figures_(figures) {}

    void present(const Screen& screen) override {
        FakeDevice::present(screen);
        ++figures_.frames;
        Hash& h = figures_.behaviour;
        h.add(now_us());
        for (const auto& row : screen.cells)
            for (const Cell& c : row) {
                const char cell[4] = {static_cast<char>(c.ch), static_cast<char>(c.fg), static_cast<char>(c.blink),
                                      static_cast<char>(c.bg)};
                h.add(std::string_view(cell, 4));
            }
        h.add(std::int64_t{screen.cursor_row * 1000 + screen.cursor_column * 10 + (screen.cursor_visible ? 1 : 0)});
        const std::string bytes = renderer_.render(screen);
        figures_.rendered_bytes += static_cast<long>(bytes.size());
        figures_.rendered.add(bytes);
    }

private:
    Figures& figures_;
    Renderer renderer_;
};

// A person pressing keys at random, biased towards what the questions take:
// digits, the numbers shown on the board, Enter, the letters of the offers.
class RandomPerson {
public:
    RandomPerson(Random& random, HashingDevice& device, int answers)
        : random_(random), device_(device), answers_left_(answers) {}

    std::vector<Key> answer(const Screen& screen) {
        if (answers_left_-- <= 0) return {};
        note_sights(screen);
        std::vector<Key> keys;
        if (pick(600) == 0) {
            device_.press_ctrl_break();
            keys.push_back(character_key('1'));
            return keys;
        }
        // Two questions steered now and then, so that games end and the
        // hand-over is asked for often enough to count.
        if (shows(screen, "το πρόγραμμα ανάλυσης"_cp) && pick(6) == 0) return {character_key('1'), KEY_ENTER};
        if (shows(screen, "ο οποίος αντικαθιστά"_cp) && pick(2) == 0) return {character_key('0'), KEY_ENTER};
        const int kind = pick(100);
        if (kind < 25) {
            type_number(keys, board_number(screen));
            keys.push_back(KEY_ENTER);
        } else if (kind < 45) {
            keys.push_back(digit_key(pick(4)));
        } else if (kind < 55) {
            type_number(keys, pick(pick(2) == 0 ? 20 : 120));
            keys.push_back(KEY_ENTER);
        } else if (kind < 65) {
            keys.push_back(KEY_ENTER);
        } else if (kind < 72) {
            static const std::string_view LETTERS[] = {"a", "A", "α"_cp, "Α"_cp, "n", "N", "ν"_cp, "Ν"_cp};
            keys.push_back(character_key(LETTERS[pick(8)][0]));
            keys.push_back(KEY_ENTER);
        } else if (kind < 78) {
            static const Key OTHERS[] = {KEY_BACKSPACE,         KEY_ESC,
                                         character_key('-'),    character_key('x'),
                                         character_key(' '),    extended_key(SCAN_LEFT),
                                         extended_key(SCAN_F1), extended_key(SCAN_DOWN),
                                         character_key('9'),    character_key('\x03')};
            keys.push_back(OTHERS[pick(10)]);
        } else if (kind < 88) {
            // Typed ahead, arriving during the next pauses.
            const int n = 1 + pick(4);
            for (int i = 0; i < n; ++i)
                device_.type_at(device_.now_us() + 1 + pick(3'000'000), digit_key(pick(10)));
            keys.push_back(KEY_ENTER);
        } else if (kind < 97) {
            // A burst, as a paste: beyond the key buffer now and then.
            const int n = pick(10) == 0 ? 300 + pick(200) : 2 + pick(20);
            for (int i = 0; i < n; ++i) keys.push_back(pick(8) == 0 ? KEY_ENTER : digit_key(pick(10)));
        } else {
            device_.pass_time(pick(5'000'000));
            keys.push_back(digit_key(1 + pick(3)));
        }
        return keys;
    }

    // How often each screen worth reaching was seen: the runs are only
    // worth their hash if they go there.
    std::map<std::string, long> sights;

private:
    void note_sights(const Screen& s) {
        static const std::pair<std::string_view, const char*> MARKS[] = {
            {"ΣΥΓΧΑΡΗΤΗΡΙΑ"_cp, "the person won"}, {"Λυπούμαι"_cp, "the computer won"},
            {"Ανάλυση:"_cp, "the game's analysis"}, {"Αποκλειστική"_cp, "an analysed position"},
            {"Ποιον αριθμό"_cp, "a number to change"},
        };
        for (int r = 1; r <= SCREEN_ROWS; ++r) {
            const std::string row = s.text(r);
            for (const auto& [mark, name] : MARKS)
                if (row.find(mark) != std::string::npos) ++sights[name];
        }
    }

    static bool shows(const Screen& s, std::string_view text) {
        for (int r = 1; r <= SCREEN_ROWS; ++r)
            if (s.text(r).find(text) != std::string::npos) return true;
        return false;
    }

    int pick(int n) { return static_cast<int>(random_.next_unit() * n); }

    // A number from the board column, when one stands on the row picked.
    int board_number(const Screen& s) {
        const int row = 2 + pick(18);
        int n = 0;
        bool any = false;
        for (int c = 40; c <= 41; ++c) {
            const std::uint8_t ch = s.at(row, c).ch;
            if (ch >= '0' && ch <= '9') {
                n = n * 10 + (ch - '0');
                any = true;
            }
        }
        return any ? n : pick(10);
    }

    static Key digit_key(int digit) { return character_key(static_cast<char>('0' + digit)); }

    static void type_number(std::vector<Key>& keys, int n) {
        for (char c : std::to_string(n)) keys.push_back(character_key(c));
    }

    Random& random_;
    HashingDevice& device_;
    int answers_left_;
};

enum class Program { GAME, ANALYSER };

void run_once(Program program, std::int64_t seed, Figures& figures) {
    Random random;
    random.seed(seed);
    auto pick = [&](int n) { return static_cast<int>(random.next_unit() * n); };
    const TimeOfDay time{pick(24), pick(60), pick(60), pick(100)};
    HashingDevice device(time, figures);
    device.set_answer_time(pick(4) * 250'000);
    // How the hand-over fails, when it does.
    static const StartFailure FAILURES[] = {
        {StartFailure::Step::CHECK_FILE, 0},       {StartFailure::Step::CHECK_FILE, ENOENT},
        {StartFailure::Step::CHECK_FILE, EACCES},  {StartFailure::Step::CHECK_FILE, ENOEXEC},
        {StartFailure::Step::START, ENOENT},       {StartFailure::Step::OWN_DIRECTORY, ENOENT},
        {StartFailure::Step::START, EIO},
    };
    device.set_replace_failure(FAILURES[pick(7)]);
    RandomPerson person(random, device, 20 + pick(400));
    device.set_responder([&](const Screen& s) { return person.answer(s); });

    TextConsole con(device);
    std::string ending;
    try {
        if (program == Program::GAME) {
            GameState g;
            run_program(con, g);
        } else {
            run_analyser(con);
            ending = "returned";
        }
    } catch (const FakeDevice::ScriptExhausted&) {
        ending = "keys used up";
    } catch (const StopRequested&) {
        ending = "stop request";
    } catch (const FakeDevice::ProgramStarted& r) {
        ending = "replaced by " + r.file_name;
    } catch (const ProgramStartFailed& f) {
        ending = "start failed: " + f.message;
    }
    for (const auto& [name, count] : person.sights) figures.sights[name] += count;
    Hash& h = figures.behaviour;
    h.add(ending);
    ++figures.endings[ending.substr(0, ending.find(':'))];
    h.add(device.now_us());
    for (std::int64_t b : device.beeps()) h.add(b);
    figures.beeps += static_cast<long>(device.beeps().size());
    ++figures.runs;
}

void print(const char* name, const Figures& f) {
    std::printf("%s: %ld runs, %ld frames, %ld beeps, behaviour %016llx; renderer %ld bytes, %016llx\n", name,
                f.runs, f.frames, f.beeps, static_cast<unsigned long long>(f.behaviour.value()), f.rendered_bytes,
                static_cast<unsigned long long>(f.rendered.value()));
    for (const auto& [how, count] : f.endings) std::printf("  %ld ended: %s\n", count, how.c_str());
    for (const auto& [screen, count] : f.sights) std::printf("  %ld answers on a screen of %s\n", count, screen.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 2000;
    const long first_seed = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: behaviour_hash [runs] [first seed]\n");
        return 2;
    }
    Figures game, analyser;
    for (long i = 0; i < runs; ++i) {
        run_once(Program::GAME, first_seed + i, game);
        run_once(Program::ANALYSER, first_seed + i, analyser);
    }
    print("zervokant", game);
    print("kestrima.prg", analyser);
    return 0;
}

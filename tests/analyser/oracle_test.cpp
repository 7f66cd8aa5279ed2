// The analyser's verdict and winning replacements, read off its screen, against
// the game-tree search, for every position of 1 to 4 numbers up to 7 in both
// variants: zeros, a single non-zero number and the end of a game included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analyser/analyser.h"
#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/text_console.h"
#include "game/nim_oracle.h"
#include "support/describe.h"
#include "support/game_setup.h"

namespace {

const std::string MOVER_WINS = *cp737::from_utf8("έχει σειρά ΚΕΡΔΙΖΕΙ");
const std::string MOVER_LOSES = *cp737::from_utf8("έχει σειρά ΧΑΝΕΙ");

// The analysis of `numbers` as the analyser shows it, once it waits for the
// question what next.
Screen analysed(Variant variant, const std::vector<int>& numbers) {
    FakeDevice device;
    TextConsole con(device);
    device.type(variant == Variant::LAST_MOVER_LOSES ? "1" : "2");
    device.type_line(std::to_string(numbers.size()));
    for (int n : numbers) device.type_line(std::to_string(n));
    try {
        run_analyser(con);
    } catch (const FakeDevice::ScriptExhausted&) {
        return con.screen();
    }
    ADD_FAILURE() << "the analyser ended before its question what next";
    return con.screen();
}

// The replacements shown highlighted left of the numbers (columns 13-39).
std::vector<Replacement> highlighted_moves(const Screen& s, int size) {
    std::vector<Replacement> moves;
    for (int p = 1; p <= size; ++p) {
        std::string digits;
        for (int c = 13; c <= 39; ++c) {
            const Cell& cell = s.at(p + 1, c);
            if (cell.fg == 0 && cell.bg == 7 && cell.ch != ' ') digits += static_cast<char>(cell.ch);
        }
        if (!digits.empty())
            moves.push_back({static_cast<std::int16_t>(p), static_cast<std::int16_t>(std::stoi(digits))});
    }
    return moves;
}

}  // namespace

TEST(AnalyserAgainstTheGameTree, EveryPositionOfUpToFourNumbersUpToSeven) {
    int failures = 0;
    long positions = 0;
    for (const Variant variant : {Variant::LAST_MOVER_WINS, Variant::LAST_MOVER_LOSES}) {
        NimOracle oracle(variant);
        for (int size = 1; size <= 4; ++size) {
            std::vector<int> numbers(static_cast<std::size_t>(size), 0);
            for (;;) {
                Collection c{};
                for (std::size_t p = 1; p <= numbers.size(); ++p) c[p] = static_cast<std::int16_t>(numbers[p - 1]);
                const Screen s = analysed(variant, numbers);
                ++positions;

                const std::string verdict = s.text(21);
                const bool says_wins = verdict.find(MOVER_WINS) != std::string::npos;
                const bool says_loses = verdict.find(MOVER_LOSES) != std::string::npos;
                const bool wins = oracle.mover_wins(c, size);
                std::vector<Replacement> shown = highlighted_moves(s, size);
                std::sort(shown.begin(), shown.end());
                const std::vector<Replacement> winning = oracle.winning_moves(c, size);
                if (says_wins == says_loses || says_wins != wins || shown != winning) {
                    ADD_FAILURE() << describe(make_game(variant, 3, numbers)) << ": the mover "
                                  << (wins ? "wins" : "loses") << " with" << describe_moves(winning)
                                  << "; shown: " << cp737::to_utf8(verdict) << " with" << describe_moves(shown);
                    if (++failures >= 10) return;
                }

                // The next tuple of numbers 0..7, the last one fastest.
                int i = size - 1;
                while (i >= 0 && numbers[static_cast<std::size_t>(i)] == 7) numbers[static_cast<std::size_t>(i--)] = 0;
                if (i < 0) break;
                ++numbers[static_cast<std::size_t>(i)];
            }
        }
    }
    EXPECT_EQ(positions, 2 * (8 + 64 + 512 + 4096));
}

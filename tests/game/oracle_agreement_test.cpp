// The rules' formulas against a plain game-tree search: who loses, which moves
// win, the endgame's targets, the computer's choice, and the end checks' winners.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "game/computer_choice.h"
#include "game/evaluation.h"
#include "game/moves.h"
#include "nim_oracle.h"
#include "test_support.h"

namespace {

constexpr Variant K = Variant::LAST_MOVER_WINS;
constexpr Variant X = Variant::LAST_MOVER_LOSES;

const double DRAWS[] = {0.0, 0.37, 0.5, 0.81, 0.999};

class OracleChecker {
public:
    // Checks one position of the current collection; false once too many failures were reported.
    bool check(const GameState& g) {
        NimOracle& oracle = g.variant == K ? oracle_k_ : oracle_x_;
        ++positions_;
        const bool mover_wins = oracle.mover_wins(g.current_numbers, g.size);
        if (side_to_move_loses(g) == mover_wins) fail(g, "side_to_move_loses disagrees");
        if (verdict_of(g).mover_wins != mover_wins) fail(g, "the verdict disagrees");

        // Listed by position already: the analysis shows them in that order.
        const std::vector<Replacement> listed = winning_replacements(g);
        const std::vector<Replacement> winning = oracle.winning_moves(g.current_numbers, g.size);
        if (listed != winning) fail(g, "listed" + describe_moves(listed) + " but winning" + describe_moves(winning));

        if (in_misere_endgame(g)) check_endgame_targets(g, oracle);
        check_end_checks(g, oracle);
        if (g.current_stats.nonzero > 0 && end_check_after_person_move(g) == TurnOutcome::COMPUTER_TO_MOVE) {
            for (Level level = 1; level <= 3; ++level) {
                for (const double u : DRAWS) check_choice(g, level, u, mover_wins, winning);
            }
        }
        return failures_ < 20;
    }

    long positions() const { return positions_; }

private:
    // A target, 0 or 1, leaves the opponent lost; where there is none, neither 0 nor 1 would.
    void check_endgame_targets(const GameState& g, NimOracle& oracle) {
        for (std::int16_t p = 1; p <= g.size; ++p) {
            const auto opponent_lost = [&](std::int16_t v) {
                Collection after = g.current_numbers;
                after[index_of(p)] = v;
                return !oracle.mover_wins(after, g.size);
            };
            const std::optional<std::int16_t> target = misere_endgame_target(g, p);
            const std::string at = " at position " + std::to_string(p);
            if (!target) {
                if (opponent_lost(0) || opponent_lost(1)) fail(g, "no endgame target" + at + ", but 0 or 1 wins");
            } else if (*target != 0 && *target != 1) {
                fail(g, "endgame target " + std::to_string(*target) + at);
            } else if (!opponent_lost(*target)) {
                fail(g, "endgame target " + std::to_string(*target) + at + " leaves the opponent a win");
            }
        }
    }

    // A declared winner must win however both sides play from here: after the
    // person's move the computer is to move, after the computer's the person.
    void check_end_checks(const GameState& g, NimOracle& oracle) {
        const TurnOutcome after_person = end_check_after_person_move(g);
        const TurnOutcome after_computer = end_check_after_computer_move(g);
        if (after_person == TurnOutcome::PERSON_WON && oracle.forced_result(g.current_numbers, g.size) != false) {
            fail(g, "PERSON_WON after the person's move, but the computer to move is not lost whatever is played");
        }
        if (after_computer == TurnOutcome::COMPUTER_WON && oracle.forced_result(g.current_numbers, g.size) != false) {
            fail(g, "COMPUTER_WON after the computer's move, but the person to move is not lost whatever is played");
        }
        if (after_computer == TurnOutcome::PERSON_WON && oracle.forced_result(g.current_numbers, g.size) != true) {
            fail(g, "PERSON_WON after the computer's move, but the person to move does not win whatever is played");
        }
    }

    void check_choice(const GameState& position, Level level, double u, bool mover_wins,
                      const std::vector<Replacement>& winning) {
        GameState g = position;
        g.level = level;
        g.perfect_play_limit = perfect_play_limit_for(level);
        const Replacement chosen = choose_computer_move(g, [u] { return u; });
        const std::int16_t p = chosen.position;
        const bool legal = p >= 1 && p <= g.size && g.current_numbers[index_of(p)] >= 1 && chosen.new_value >= 0 &&
                           chosen.new_value < g.current_numbers[index_of(p)];
        if (!legal) {
            fail(g, "illegal choice" + describe_moves({chosen}));
            return;
        }
        // Level 3 always searches; the others do once few numbers are left or all are small.
        const bool searches =
            level == 3 || g.current_stats.nonzero < FEW_NUMBERS_LIMIT || g.current_stats.max <= g.perfect_play_limit;
        if (mover_wins && searches && !std::binary_search(winning.begin(), winning.end(), chosen)) {
            fail(g, "chose " + describe_moves({chosen}) + " but winning" + describe_moves(winning));
        }
        apply_move(g, p, chosen.new_value);
        if (g.variant == X && g.current_stats.nonzero == 0) fail(g, "the choice emptied the collection under x");
    }

    void fail(const GameState& g, const std::string& what) {
        ++failures_;
        ADD_FAILURE() << what << " at " << describe(g);
    }

    NimOracle oracle_k_{K};
    NimOracle oracle_x_{X};
    long positions_ = 0;
    int failures_ = 0;
};

TEST(NimOracleTest, KnowsTheEndsOfBothVariants) {
    struct Case {
        Variant variant;
        std::vector<int> numbers;
        bool mover_wins;
    };
    const Case cases[] = {
        {K, {0, 0}, false},    {K, {1, 0}, true},  {K, {1, 1}, false},    {K, {2, 1}, true},
        {K, {3, 2, 1}, false}, {X, {0, 0}, true},  {X, {1, 0}, false},    {X, {1, 1}, true},
        {X, {2, 0}, true},     {X, {2, 2}, false}, {X, {1, 1, 1}, false},
    };
    for (const Case& c : cases) {
        NimOracle oracle(c.variant);
        const GameState g = make_game(c.variant, 3, c.numbers);
        EXPECT_EQ(oracle.mover_wins(g.current_numbers, g.size), c.mover_wins) << describe(g);
    }
    NimOracle oracle(X);
    EXPECT_EQ(oracle.forced_result(make_game(X, 3, {1, 1, 1}).current_numbers, 3), false);
    EXPECT_EQ(oracle.forced_result(make_game(X, 3, {1, 0}).current_numbers, 2), false);
    EXPECT_EQ(oracle.forced_result(make_game(X, 3, {2, 0}).current_numbers, 2), std::nullopt);
}

// Every collection of 2 to 4 numbers of at most 15, in every order, including
// those with fewer than two non-zero numbers that only play reaches.
TEST(OracleAgreementTest, EverySmallCollection) {
    OracleChecker checker;
    for (int size = 2; size <= 4; ++size) {
        std::vector<int> numbers(static_cast<std::size_t>(size), 0);
        for (;;) {
            for (const Variant v : {K, X}) {
                if (!checker.check(make_game(v, 3, numbers))) return;
            }
            std::size_t i = 0;
            while (i < numbers.size() && numbers[i] == 15) numbers[i++] = 0;
            if (i == numbers.size()) break;
            ++numbers[i];
        }
    }
    EXPECT_EQ(checker.positions(), 2 * (16 * 16 + 16 * 16 * 16 + 16 * 16 * 16 * 16));
}

// Larger collections up to 18 numbers of at most 99. The search visits every
// multiset of numbers below the start, about the product of (number + 1) over
// the numbers, so eighteen large numbers are out of reach; each shape keeps that
// product small while still reaching the full size or the full range of numbers.
std::vector<int> draw_collection(std::mt19937& rng, int shape) {
    const auto below = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int size = 2 + below(17);
    std::vector<int> numbers(static_cast<std::size_t>(size), 0);
    const auto place = [&](int count, int top) {
        for (int i = 0; i < count; ++i) numbers[static_cast<std::size_t>(below(size))] = below(top + 1);
    };
    switch (shape) {
        case 0:  // many small numbers: at most 1330 multisets
            for (int& n : numbers) n = below(4);
            break;
        case 1:  // one large number among many of 0 to 2: at most 100 x 171
            for (int& n : numbers) n = below(3);
            place(1, 99);
            break;
        case 2:  // two large numbers and a few 1s: at most 5050 x 4
            place(below(4), 1);
            place(2, 99);
            break;
        case 3:  // three numbers up to 60: at most 39711
            place(3, 60);
            break;
        default:  // five numbers up to 12 among many of 0 and 1: at most 6188 x 18
            for (int& n : numbers) n = below(2);
            place(5, 12);
            break;
    }
    return numbers;
}

TEST(OracleAgreementTest, SampleOfLargerCollections) {
    OracleChecker checker;
    std::mt19937 rng(7741);
    for (int i = 0; i < 3000; ++i) {
        const std::vector<int> numbers = draw_collection(rng, i % 5);
        for (const Variant v : {K, X}) {
            if (!checker.check(make_game(v, 3, numbers))) return;
        }
    }
    EXPECT_EQ(checker.positions(), 6000);
}

// What a level changes, seen in play against the search: with three numbers
// left, the computer wins every won position whose largest number is at most
// the level's limit, and throws some away once the largest is one above it.
TEST(PerfectPlayLimitTest, EachLevelPlaysPerfectlyUpToItsLimitAndNotBeyond) {
    const struct {
        Level level;
        int limit;
    } levels[] = {{1, 3}, {2, 7}, {3, MAX_NUMBER}};
    for (const auto& [level, limit] : levels) {
        for (const Variant v : {K, X}) {
            NimOracle oracle(v);
            for (int largest = limit; largest <= std::min(limit + 1, int{MAX_NUMBER}); ++largest) {
                int won = 0;
                int thrown_away = 0;
                std::string first_thrown;
                // The limit is about the largest number alone: the other two stay
                // small, which keeps the search's positions few at level 3.
                const int others_top = std::min(largest, 15);
                for (int b = 1; b <= others_top; ++b) {
                    for (int c = 1; c <= others_top; ++c) {
                        const GameState g = make_game(v, level, {largest, b, c});
                        if (!oracle.mover_wins(g.current_numbers, g.size)) continue;
                        ++won;
                        const std::vector<Replacement> winning = oracle.winning_moves(g.current_numbers, g.size);
                        for (const double u : DRAWS) {
                            const Replacement chosen = choose_computer_move(g, [u] { return u; });
                            if (std::binary_search(winning.begin(), winning.end(), chosen)) continue;
                            if (thrown_away++ == 0) {
                                first_thrown = describe(g) + " chose" + describe_moves({chosen}) + " with draw " +
                                               std::to_string(u) + ", winning" + describe_moves(winning);
                            }
                        }
                    }
                }
                ASSERT_GT(won, 0) << "level " << level << " largest " << largest;
                if (largest == limit) {
                    EXPECT_EQ(thrown_away, 0)
                        << "level " << level << " at its limit " << limit << ", first " << first_thrown;
                } else {
                    EXPECT_GT(thrown_away, 0) << "level " << level << " played every won position with largest "
                                              << largest << " perfectly, above its limit " << limit;
                }
            }
        }
    }
}

}  // namespace

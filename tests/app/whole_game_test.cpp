// Whole games on the fake device, from the menu through the setup, the turns
// and the result to the replay question, with a player who reads the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/keys.h"
#include "console/meaning_json.h"
#include "game/evaluation.h"
#include "game/moves.h"
#include "screens/meaning_check.h"
#include "support/game_setup.h"
#include "support/key_list.h"

namespace {

struct PlannedGame {
    const char* variant_key;  // "1": last mover loses ("x"), "2": wins ("k")
    const char* level_key;
    const char* size;
    const char* who_first;   // "1" person, "2" computer
    bool replay = false;     // reached by "1" at the replay question (same start)
    bool abandon = false;    // the person gives up at the first turn
    bool ask_analysis = true;
};

enum class Result { NONE, PERSON_WON, COMPUTER_WON, ABANDONED };

struct Played {
    Result result = Result::NONE;
    int moves_shown = -1;
    bool mover_was_winning = false;  // the side moving first faced a winning start
    bool person_first = false;
    char level = 0;
};

// The person's choice: a winning move where there is one (by the game's own
// rules, which the rules' tests prove against a game-tree search), else 1
// taken from the largest number.
Replacement choose_for_person(const GameState& g) {
    if (in_misere_endgame(g)) {
        if (g.current_stats.above_one == 1) return misere_endgame_move(g);
        for (std::int16_t p = 1; p <= g.size; ++p)
            if (g.current_numbers[index_of(p)] == 1) return {p, 0};
    }
    for (std::int16_t p = 1; p <= g.size; ++p)
        if (g.current_numbers[index_of(p)] != 0 && is_permitted_replacement(g, p)) return {p, target_value(g, p)};
    std::int16_t best = 1;
    for (std::int16_t p = 1; p <= g.size; ++p)
        if (g.current_numbers[index_of(p)] > g.current_numbers[index_of(best)]) best = p;
    return {best, static_cast<std::int16_t>(g.current_numbers[index_of(best)] - 1)};
}

std::vector<Key> keys_of(const std::string& s, bool enter = true) {
    std::vector<Key> keys = character_keys(s);
    if (enter) keys.push_back(KEY_ENTER);
    return keys;
}

struct Player {
    const FakeDevice& device;
    GameState& g;
    std::vector<PlannedGame> plan;
    std::vector<Played> played;
    std::size_t current = 0;
    Replacement pending{};
    int stats_checks = 0;
    int answers = 0;

    static bool has(const Screen& s, int first_row, int last_row, const char* utf8) {
        const std::string needle = *cp737::from_utf8(utf8);
        for (int r = first_row; r <= last_row; ++r)
            if (s.text(r).find(needle) != std::string::npos) return true;
        return false;
    }

    void check_stats() {
        const CollectionStats s = compute_stats(g.current_numbers, g.size);
        EXPECT_EQ(s, g.current_stats);
        ++stats_checks;
    }

    static std::vector<Key> expect(MeaningKind kind, MeaningKind expected, std::vector<Key> keys) {
        EXPECT_EQ(kind, expected);
        return keys;
    }

    std::vector<Key> operator()(const Screen& s) {
        // A refused answer would be asked again for ever.
        if (++answers > 100000) {
            ADD_FAILURE() << "the game does not end, row 21: " << cp737::to_utf8(s.text(21));
            return {};
        }
        const PlannedGame& game = plan[current];
        Played& now = played[current];
        // The screen the player reads is the one the program says it shows.
        const MeaningKind kind = device.last_meaning().value().kind;
        if (has(s, 21, 21, "Αν θέλετε, ο παίκτης"))
            return expect(kind, MeaningKind::VARIANT_QUESTION, character_keys(game.variant_key));
        if (has(s, 21, 21, "Για χαμηλή στάθμη"))
            return expect(kind, MeaningKind::LEVEL_QUESTION, character_keys(game.level_key));
        if (has(s, 21, 21, "Πόσους αριθμούς")) return expect(kind, MeaningKind::SIZE_QUESTION, keys_of(game.size));
        if (has(s, 21, 21, "τυχαία αφετηρία")) return expect(kind, MeaningKind::START_QUESTION, character_keys("1"));
        if (has(s, 21, 21, "Για να παίξει πρώτος")) {
            EXPECT_EQ(kind, MeaningKind::FIRST_MOVER_QUESTION);
            now.person_first = *game.who_first == '1';
            now.level = *game.level_key;
            now.mover_was_winning = !side_to_move_loses(g);
            return character_keys(game.who_first);
        }
        if (has(s, 21, 21, "Δώστε τον αριθμό που θέλετε")) {
            EXPECT_EQ(kind, MeaningKind::NUMBER_QUESTION);
            check_stats();
            if (game.abandon) {
                now.result = Result::ABANDONED;
                return keys_of(std::string("Ν"_cp));
            }
            // Asked for while the question still offers it.
            if (game.ask_analysis && has(s, 22, 22, "ανάλυση")) return keys_of(std::string("Α"_cp));
            pending = choose_for_person(g);
            return keys_of(std::to_string(g.current_numbers[index_of(pending.position)]));
        }
        if (has(s, 21, 21, "ο οποίος αντικαθιστά"))
            return expect(kind, MeaningKind::REPLACEMENT_QUESTION, keys_of(std::to_string(pending.new_value)));
        if (has(s, 19, 24, "Πατήστε ένα κουμπί για συνέχιση")) {
            EXPECT_EQ(kind, MeaningKind::RESULT);
            check_stats();
            now.result = has(s, 19, 24, "ΣΥΓΧΑΡΗΤΗΡΙΑ") ? Result::PERSON_WON : Result::COMPUTER_WON;
            now.moves_shown = g.person_moves;
            return {character_key(' ')};
        }
        if (has(s, 21, 21, "Αν θέλετε ν'αρχίσομε")) {
            EXPECT_EQ(kind, MeaningKind::REPLAY_QUESTION);
            if (++current == plan.size()) return {};
            return {character_key(plan[current].replay ? '1' : '2')};
        }
        ADD_FAILURE() << "unexpected screen, row 21: " << cp737::to_utf8(s.text(21));
        return {};
    }
};

void play(std::vector<PlannedGame> plan, std::vector<Played>& out, int& stats_checks) {
    FakeDevice device(TimeOfDay{21, 30, 15, 0});
    device.record_meanings(true);
    TextConsole con(device);
    GameState g;
    Player player{device, g, plan, std::vector<Played>(plan.size())};
    device.type("x");    // title -> menu
    device.type_line("");  // menu -> setup
    device.set_responder([&](const Screen& s) { return player(s); });
    EXPECT_THROW(run_program(con, g), FakeDevice::ScriptExhausted);
    EXPECT_EQ(player.current, plan.size()) << "every planned game reached the replay question";
    // Every screen of the games said what it showed.
    const std::vector<MeaningKind> kinds = meaning_check::expect_all_match(device);
    EXPECT_GT(std::count(kinds.begin(), kinds.end(), MeaningKind::COMPUTER_MOVE), 0);
    out = player.played;
    stats_checks = player.stats_checks;
}

}  // namespace

TEST(WholeGames, EveryVariantLevelAndFirstMoverPlaysToAResult) {
    std::vector<PlannedGame> plan;
    for (const char* variant : {"1", "2"})
        for (const char* level : {"1", "2", "3"})
            for (const char* first : {"1", "2"})
                for (const char* size : {"2", "5", "18"}) plan.push_back({variant, level, size, first});
    std::vector<Played> played;
    int checks = 0;
    play(plan, played, checks);
    ASSERT_EQ(played.size(), plan.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE("game " + std::to_string(i));
        ASSERT_TRUE(played[i].result == Result::PERSON_WON || played[i].result == Result::COMPUTER_WON);
        // At level 3 both sides play perfectly here: the first mover wins
        // exactly when the start is a winning position.
        if (played[i].level == '3') {
            const bool person_should_win = played[i].person_first == played[i].mover_was_winning;
            EXPECT_EQ(played[i].result == Result::PERSON_WON, person_should_win);
        }
        // A perfect person never loses a game it could win at its first move.
        if (played[i].person_first && played[i].mover_was_winning) {
            EXPECT_EQ(played[i].result, Result::PERSON_WON);
        }
    }
    EXPECT_GT(checks, static_cast<int>(plan.size()));
    const auto person_wins = std::count_if(played.begin(), played.end(),
                                           [](const Played& p) { return p.result == Result::PERSON_WON; });
    EXPECT_GT(person_wins, 0);
    EXPECT_LT(person_wins, static_cast<long>(plan.size())) << "the computer wins some games too";
}

TEST(WholeGames, AbandonReplayAndNewSetup) {
    std::vector<PlannedGame> plan = {
        {"2", "3", "4", "1", false, true},          // abandoned with Ν at the first turn
        {"2", "3", "4", "1", true, false, false},   // replayed from the same start
        {"1", "1", "3", "2", false, false, false},  // a new setup in the other variant
        {"1", "1", "3", "1", true, true},           // replayed, then abandoned
    };
    std::vector<Played> played;
    int checks = 0;
    play(plan, played, checks);
    ASSERT_EQ(played.size(), plan.size());
    EXPECT_EQ(played[0].result, Result::ABANDONED);
    EXPECT_NE(played[1].result, Result::NONE);
    EXPECT_NE(played[2].result, Result::NONE);
    EXPECT_EQ(played[3].result, Result::ABANDONED);
}

namespace {

// A player who reads only what the program says each screen means, as the
// web page does: it answers by the answers' meanings, names a number by its
// value, and plays the winning replacement the analysis states.
struct MeaningPlayer {
    MeaningPlayer(const FakeDevice& d, int n) : device(d), games_to_play(n) {}

    const FakeDevice& device;
    int games_to_play;
    int games = 0;
    int wins = 0;
    int won_from_a_winning_start = 0;
    int winning_starts = 0;
    bool first_turn = true;
    bool start_was_winning = false;
    std::optional<int> pending;  // the new value of the number chosen
    int answers = 0;

    static std::vector<Key> typed(const std::string& utf8, bool enter) {
        std::vector<Key> keys = character_keys(cp737::from_utf8(utf8).value());
        if (enter) keys.push_back(KEY_ENTER);
        return keys;
    }
    // The keys of the answer that means `means`.
    static std::vector<Key> answer(const Meaning& m, const std::string& means) {
        for (const MeaningAnswer& a : m.answers) {
            if (a.means != means) continue;
            if (a.key.empty() && m.entry == MeaningEntry::KEY) return {character_key(' ')};  // any other key
            return typed(a.key, m.entry == MeaningEntry::LINE);
        }
        ADD_FAILURE() << "no answer means " << means << ": " << meaning_json(m);
        return {};
    }

    std::vector<Key> choose_number(const Meaning& m) {
        for (const MeaningAnswer& a : m.answers)
            if (a.means == "analysis") return answer(m, "analysis");
        if (first_turn) {
            start_was_winning = std::any_of(m.numbers.begin(), m.numbers.end(), [](const MeaningNumber& n) {
                return n.analysis && n.analysis->kind == MeaningAnalysisKind::WINS;
            });
            winning_starts += start_was_winning;
            first_turn = false;
        }
        for (const MeaningNumber& n : m.numbers) {
            if (n.analysis && n.analysis->kind == MeaningAnalysisKind::WINS) {
                pending = *n.analysis->value;
                return typed(std::to_string(n.value), true);
            }
        }
        // No winning move: one less from the largest number.
        const MeaningNumber& largest = *std::max_element(
            m.numbers.begin(), m.numbers.end(), [](const MeaningNumber& a, const MeaningNumber& b) { return a.value < b.value; });
        pending = largest.value - 1;
        return typed(std::to_string(largest.value), true);
    }

    std::vector<Key> operator()(const Screen&) {
        if (++answers > 100000) return {};
        const Meaning& m = device.last_meaning().value();
        switch (m.kind) {
            case MeaningKind::TITLE: return answer(m, "game");
            case MeaningKind::MENU: return answer(m, "game");
            case MeaningKind::VARIANT_QUESTION: return answer(m, games % 2 ? "last_mover_wins" : "last_mover_loses");
            case MeaningKind::LEVEL_QUESTION: return answer(m, "high");
            case MeaningKind::SIZE_QUESTION: return typed(std::to_string(m.range->min + 2 + games % 3), true);
            case MeaningKind::START_QUESTION: return answer(m, "random_start");
            case MeaningKind::FIRST_MOVER_QUESTION: return answer(m, "person_first");
            case MeaningKind::NUMBER_QUESTION: return choose_number(m);
            case MeaningKind::REPLACEMENT_QUESTION:
                EXPECT_GE(*pending, m.range->min);
                EXPECT_LE(*pending, m.range->max);
                return typed(std::to_string(*pending), true);
            case MeaningKind::RESULT:
                wins += m.result->outcome == MeaningOutcome::PERSON_WON;
                won_from_a_winning_start += start_was_winning && m.result->outcome == MeaningOutcome::PERSON_WON;
                return answer(m, "continue");
            case MeaningKind::REPLAY_QUESTION:
                first_turn = true;
                if (++games == games_to_play) return {};
                return answer(m, "new_start");
            default: ADD_FAILURE() << "unexpected screen: " << meaning_json(m); return {};
        }
    }
};

}  // namespace

TEST(WholeGames, APlayerWhoReadsOnlyTheMeaningsWinsEveryWinningStart) {
    FakeDevice device(TimeOfDay{21, 30, 15, 0});
    device.record_meanings(true);
    TextConsole con(device);
    GameState g;
    MeaningPlayer player(device, 30);
    device.set_responder([&](const Screen& s) { return player(s); });
    EXPECT_THROW(run_program(con, g), FakeDevice::ScriptExhausted);
    EXPECT_EQ(player.games, 30);
    // The analysis it plays by is the game's: from a winning start it never loses.
    EXPECT_GT(player.winning_starts, 0);
    EXPECT_EQ(player.won_from_a_winning_start, player.winning_starts);
    meaning_check::expect_all_match(device);
}

// Keys at random, one at a time, as a careless player types them: whatever
// screen they lead to, what it says it means is what its cells show.
TEST(WholeGames, UnderRandomKeysEveryMeaningIsWhatItsFrameShows) {
    const std::vector<Key> keys = key_list({"0123456789123\r\r\r\b\x1b-x", "ΑΝα"_cp, extended_key(SCAN_UP)});
    const std::set<MeaningKind> seen = meaning_check::kinds_met_by_random_keys(
        keys, [] { return FakeDevice(TimeOfDay{21, 30, 15, 0}); },
        [](FakeDevice&, TextConsole& con) {
            GameState g;
            try {
                run_program(con, g);
            } catch (const FakeDevice::ScriptExhausted&) {
            } catch (const FakeDevice::ProgramStarted&) {
            }
        });
    // The keys reached every screen of the game.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(MeaningKind::REPLAY_QUESTION) + 1);
}

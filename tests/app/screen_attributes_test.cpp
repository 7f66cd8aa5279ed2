// The attributes the game's screens use, collected from whole runs on the fake
// device, stay apart on a monochrome terminal: none two that differ look alike.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/run_program.h"
#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/device/renderer.h"
#include "console/keys.h"
#include "console/stop_request.h"

namespace {

using Attribute = std::tuple<int, bool, int>;  // foreground, blink, background

// A player who reads the board and mostly answers what is asked: a number
// on the board, an analysis, a zero, the choices of the setup and the menus.
std::vector<Key> answer(const Screen& screen, std::mt19937& rng) {
    const int kind = static_cast<int>(rng() % 10);
    if (kind < 2) return character_keys("Α"_cp);
    if (kind < 6) {
        const int row = 2 + static_cast<int>(rng() % 18);
        std::string number;
        for (int column = 40; column <= 41; ++column)
            if (screen.at(row, column).bg == 7 && screen.at(row, column).ch != ' ')
                number += static_cast<char>(screen.at(row, column).ch);
        if (!number.empty()) {
            std::vector<Key> keys = character_keys(number);
            keys.push_back(KEY_ENTER);
            return keys;
        }
    }
    const char* const others[] = {"1", "2", "3", "0", "2", "\r"};
    std::vector<Key> keys = character_keys(others[rng() % std::size(others)]);
    if (rng() % 3 == 0) keys.push_back(KEY_ENTER);
    return keys;
}

// Every (foreground, blink, background) on the screens the game waited on,
// over `runs` games of a seeded player.
std::set<Attribute> attributes_of_the_game(int runs) {
    std::set<Attribute> seen;
    for (int run = 0; run < runs; ++run) {
        std::mt19937 rng(static_cast<unsigned>(run + 1));
        FakeDevice device({static_cast<int>(rng() % 24), static_cast<int>(rng() % 60), 0, 0});
        int answers = 0;
        device.set_responder([&](const Screen& screen) -> std::vector<Key> {
            for (const auto& row : screen.cells)
                for (const Cell& cell : row) seen.insert({cell.fg, cell.blink, cell.bg});
            if (++answers > 400) return {};
            return answer(screen, rng);
        });
        TextConsole con(device);
        GameState g;
        try {
            run_program(con, g);
        } catch (const FakeDevice::ScriptExhausted&) {
        } catch (const FakeDevice::ProgramStarted&) {
        } catch (const ProgramStartFailed&) {
        } catch (const StopRequested&) {
        }
    }
    return seen;
}

TEST(ScreenAttributes, NoTwoAttributesOfTheGameLookAlikeInMonochrome) {
    const std::set<Attribute> seen = attributes_of_the_game(60);
    // The board and the analysis (0 on 7) and the move marks (0 blinking on 7)
    // were reached: the collection saw the game's screens.
    for (const Attribute& a : {Attribute{7, false, 0}, Attribute{0, false, 7}, Attribute{0, true, 7}})
        EXPECT_TRUE(seen.contains(a)) << std::get<0>(a) << (std::get<1>(a) ? " blinking" : "") << " on "
                                      << std::get<2>(a);
    // Terminals with every attribute, without blink (xterm-mono), without underline.
    std::vector<TerminalDescription> terminals(3);
    for (auto& t : terminals) t.colours = false;
    terminals[1].blink = false;
    terminals[2].underline = false;
    for (const TerminalDescription& terminal : terminals) {
        for (const Attribute& a : seen) {
            for (const Attribute& b : seen) {
                if (a >= b) continue;
                const auto [fg_a, blink_a, bg_a] = a;
                const auto [fg_b, blink_b, bg_b] = b;
                EXPECT_NE(monochrome_attributes(fg_a, blink_a, bg_a, terminal),
                          monochrome_attributes(fg_b, blink_b, bg_b, terminal))
                    << fg_a << "/" << blink_a << "/" << bg_a << " and " << fg_b << "/" << blink_b << "/" << bg_b
                    << " with blink " << terminal.blink << ", underline " << terminal.underline;
            }
        }
    }
}

}  // namespace

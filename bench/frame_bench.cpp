// Bytes the renderer sends for the real screens: the title as the first full
// screen (against a naive repaint of every cell with its colours), and every
// frame of the computer's and the person's slide. Prints Markdown table rows.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "console/cp737.h"
#include "console/device/fake_device.h"
#include "console/device/renderer.h"
#include "console/screen_diff.h"
#include "console/text_console.h"
#include "game/game_state.h"
#include "screens/board.h"
#include "screens/computer_move.h"
#include "screens/person_turn.h"
#include "screens/title.h"

namespace {

// Every cell placed and coloured by itself: what a renderer without a model
// of the terminal would send.
std::string naive_repaint(const Screen& s) {
    std::string out = "\x1b[0m\x1b[2J";
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        out += "\x1b[" + std::to_string(r) + ";1H";
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Cell& x = s.at(r, c);
            out += "\x1b[0;";
            if (x.blink) out += "5;";
            out += std::to_string(sgr_foreground(x.fg)) + ";" + std::to_string(sgr_background(x.bg)) + "m";
            out += x.ch < 32 ? std::string(" ") : cp737::to_utf8(x.ch);
        }
    }
    out += "\x1b[" + std::to_string(s.cursor_row) + ";" + std::to_string(s.cursor_column) + "H";
    out += s.cursor_visible ? "\x1b[?25h" : "\x1b[?25l";
    return out;
}

struct FrameCost {
    std::size_t bytes;
    int cells;
};

// Renders the frames presented from `first` on, one after the other as the
// device sends them; the costs of those from `counted` on.
std::vector<FrameCost> render_from(Renderer& r, const FakeDevice& d, std::size_t first, std::size_t counted) {
    std::vector<FrameCost> costs;
    const auto& frames = d.frames();
    for (std::size_t i = first; i < frames.size(); ++i) {
        const std::size_t n = r.render(frames[i]).size();
        if (i >= counted) costs.push_back({n, changed_cell_count(frames[i - 1], frames[i])});
    }
    return costs;
}

std::string range(const std::vector<FrameCost>& costs, std::size_t first, std::size_t last, bool bytes) {
    std::size_t lo = SIZE_MAX, hi = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const std::size_t v = bytes ? costs[i].bytes : static_cast<std::size_t>(costs[i].cells);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return lo == hi ? std::to_string(lo) : std::to_string(lo) + "-" + std::to_string(hi);
}

// `last_apart`: the last frame also draws something else, shown by itself.
void print_slide(const char* what, const std::vector<FrameCost>& costs, bool last_apart) {
    std::size_t total = 0;
    for (const auto& c : costs) total += c.bytes;
    const std::size_t n = costs.size();
    const std::size_t end = last_apart ? n - 2 : n - 1;
    std::printf("| %s: bytes per frame (%zu frames) | %s bytes for %s changed cells", what, n,
                range(costs, 0, end, true).c_str(), range(costs, 0, end, false).c_str());
    if (last_apart)
        std::printf("; the last, with the new number, %zu bytes for %d", costs.back().bytes, costs.back().cells);
    std::printf("; %zu bytes in all, %.1f a frame on average | at most 33 on average, none over 48 |\n", total,
                static_cast<double>(total) / static_cast<double>(n));
}

// A game on the board as a completed setup and start leave it.
void start(GameState& g, std::initializer_list<int> numbers) {
    clear_numbers(g);
    g.variant = Variant::LAST_MOVER_WINS;
    g.level = 3;
    g.perfect_play_limit = perfect_play_limit_for(g.level);
    g.size = static_cast<std::int16_t>(numbers.size());
    std::size_t p = 1;
    for (int n : numbers) g.start_numbers[p++] = static_cast<std::int16_t>(n);
    assign_start_statistics(g);
    start_game(g);
}

}  // namespace

int main() {
    FakeDevice device;
    device.record_frames(true);
    TextConsole con(device);
    Renderer renderer;

    // The title, as the program starts.
    con.set_colors(7, 0);
    con.clear_screen();
    show_title_screen(con);
    con.present();
    const Screen title = device.frames().back();
    const std::size_t first = renderer.render(title).size();
    std::printf("| first full screen (the title) | %zu bytes; a naive repaint of every cell: %zu bytes | under 4 KB |\n",
                first, naive_repaint(title).size());

    // The board of a game, then the computer's move from the board column to
    // column 4: 37 frames (the last one also shows the new number).
    GameState g;
    start(g, {5, 9, 13, 7, 11});
    con.clear_screen();
    draw_board(con, g);
    con.present();
    renderer.render(device.frames().back());
    BoardMarks marks;
    // Presented: the pause's frame, the first step's (nothing new yet), then
    // the slide.
    std::size_t from = device.frames().size();
    show_computer_move(con, g, marks, Replacement{3, 1});
    con.present();
    print_slide("computer's slide", render_from(renderer, device, from, from + 2), true);

    // The person's mark from column 37 to 71: 35 frames.
    // Presented: the first step's frame (nothing new yet), then the slide.
    from = device.frames().size();
    slide_person_mark(con, board_row(2), g.current_numbers[2]);
    con.present();
    print_slide("person's slide", render_from(renderer, device, from, from + 1), false);
    return 0;
}

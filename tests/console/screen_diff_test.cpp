// The frame diff shared by the renderer, the page and the benchmark: which
// cells are reported, and in which order.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "console/screen_diff.h"

namespace {

using Changes = std::vector<std::tuple<int, int, std::uint8_t>>;

Changes changes(const Screen* before, const Screen& now) {
    Changes out;
    for_each_changed_cell(before, now, [&](int r, int c, const Cell& cell) { out.emplace_back(r, c, cell.ch); });
    return out;
}

}  // namespace

TEST(ScreenDiff, ReportsOnlyChangedCellsInScreenOrder) {
    Screen before;
    Screen now = before;
    now.at(25, 80).ch = 'z';
    now.at(2, 1).bg = 7;  // a colour alone is a change
    now.at(1, 80).ch = 'a';
    now.at(2, 2).blink = true;
    now.cursor_row = 9;  // the cursor is not a cell
    EXPECT_EQ(changes(&before, now), (Changes{{1, 80, 'a'}, {2, 1, ' '}, {2, 2, ' '}, {25, 80, 'z'}}));
    EXPECT_EQ(changed_cell_count(before, now), 4);
    EXPECT_TRUE(changes(&now, now).empty());
}

TEST(ScreenDiff, NothingShownYetReportsEveryCell) {
    const Changes all = changes(nullptr, Screen{});
    ASSERT_EQ(all.size(), static_cast<std::size_t>(SCREEN_ROWS * SCREEN_COLUMNS));
    EXPECT_EQ(all.front(), std::make_tuple(1, 1, std::uint8_t{' '}));
    EXPECT_EQ(all[80], std::make_tuple(2, 1, std::uint8_t{' '}));
    EXPECT_EQ(all.back(), std::make_tuple(25, 80, std::uint8_t{' '}));
}

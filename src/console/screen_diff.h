// The one frame diff: which cells of a screen differ from the last one shown,
// in screen order. The terminal's renderer, the page and the benchmark share it.
#pragma once

#include "console/screen.h"

// Calls `changed(row, column, cell)` for every cell of `now` that differs from
// `before`, row by row from the top, each row from the left; for every cell
// when nothing has been shown yet (`before` null). Writing into `*before` the
// cell just reported is allowed. Only the first `rows` rows are compared: a
// window of 24 rows has no row 25 to show.
template <class Changed>
void for_each_changed_cell(const Screen* before, const Screen& now, Changed&& changed, int rows = SCREEN_ROWS) {
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& cell = now.at(row, column);
            if (before != nullptr && cell == before->at(row, column)) continue;
            changed(row, column, cell);
        }
    }
}

// How many cells of `now` differ from `before`.
inline int changed_cell_count(const Screen& before, const Screen& now) {
    int n = 0;
    for_each_changed_cell(&before, now, [&n](int, int, const Cell&) { ++n; });
    return n;
}

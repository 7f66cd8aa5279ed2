// The analysis listing: headings, the ordinary listing and the three forms of
// the endgame listing of the variant "x".
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/analysis.h"
#include "screens/board.h"

namespace {

constexpr Variant K = Variant::LAST_MOVER_WINS;
constexpr Variant X = Variant::LAST_MOVER_LOSES;

// One row of the listing, columns 34 to 47 (the board's number at 40-41), and
// the first column of its highlighted value (0: nothing highlighted).
struct Entry {
    const char* text;
    int highlighted_from;
};

struct Case {
    Variant variant;
    std::vector<int> numbers;
    std::vector<Entry> rows;
};

const std::vector<Case> CASES = {
    // Ordinary listing: permitted value at 34-35 and " <-", or "->" and the value at 45-47.
    {K, {3, 4, 5}, {{" 1 <-  3      ", 34}, {"       4 ->  6", 0}, {"       5 ->  7", 0}}},
    {X, {3, 4, 5}, {{" 1 <-  3      ", 34}, {"       4 ->  6", 0}, {"       5 ->  7", 0}}},
    {K, {1, 2, 3}, {{"       1 ->  1", 0}, {"       2 ->  2", 0}, {"       3 ->  3", 0}}},
    {X, {1, 2, 3}, {{"       1 ->  1", 0}, {"       2 ->  2", 0}, {"       3 ->  3", 0}}},
    {K, {99, 28, 0}, {{"28 <- 99      ", 34}, {"      28 -> 99", 0}, {"       0 ->127", 0}}},
    {K, {7, 6, 5, 3},
     {{" 0 <-  7      ", 34}, {" 1 <-  6      ", 34}, {" 2 <-  5      ", 34}, {"       3 ->  4", 0}}},
    {K, {12, 7, 12}, {{"11 <- 12      ", 34}, {" 0 <-  7      ", 34}, {"11 <- 12      ", 34}}},
    {X, {2, 2}, {{"       2 ->  2", 0}, {"       2 ->  2", 0}}},
    // Endgame listing: a value at 35-36 and "-" at 37.
    {X, {1, 0, 1, 1},
     {{"  1-   1      ", 0}, {"  0-   0      ", 0}, {"  1-   1      ", 0}, {"  1-   1      ", 0}}},
    {X, {1, 1, 0}, {{"  0-   1      ", 35}, {"  0-   1      ", 35}, {"  1-   0      ", 0}}},
    {X, {1, 6, 0}, {{"   -   1      ", 0}, {"  0-   6      ", 35}, {"   -   0      ", 0}}},
    {X, {1, 1, 6}, {{"   -   1      ", 0}, {"   -   1      ", 0}, {"  1-   6      ", 35}}},
};

struct Analysis : ScreenTest {
    void begin(Variant variant, const std::vector<int>& numbers) {
        set_start(variant, 3, numbers);
        con.clear_screen();
        draw_board(con, g);
    }
};

TEST_F(Analysis, ListingsForEachKindOfPosition) {
    for (const Case& c : CASES) {
        begin(c.variant, c.numbers);
        g.analyses_requested = 1;
        show_analysis(con, g, marks);
        std::string name(1, static_cast<char>(c.variant));
        for (int n : c.numbers) name += " " + std::to_string(n);
        EXPECT_TRUE(marks.analysis_shown) << name;
        EXPECT_EQ(g.analyses_requested, 2) << name;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const int r = static_cast<int>(i) + 2;
            const Entry& e = c.rows[i];
            EXPECT_EQ(row(r, 34, 47), e.text) << name << " row " << r;
            for (int col = 34; col <= 47; ++col) {
                if (col == 40 || col == 41) continue;  // the board's cell
                const bool hi = e.highlighted_from != 0 && (col == e.highlighted_from || col == e.highlighted_from + 1);
                EXPECT_TRUE(hi ? colours(r, col, col, 0, 7) : colours(r, col, col, 7, 0))
                    << name << " row " << r << " column " << col;
            }
            // Nothing else in the analysis area, apart from the headings on rows 2 and 3.
            if (r > 3) {
                EXPECT_EQ(row(r, 13, 33) + row(r, 48, 71), std::string(21 + 24, ' ')) << name;
            }
        }
    }
}

TEST_F(Analysis, HeadingsShareRows2And3WithTheFirstEntries) {
    begin(K, {3, 4, 5});
    show_analysis(con, g, marks);
    EXPECT_EQ(row(2), std::string(23, ' ') + "Ανάλυση:" + "   1 <-  3" + std::string(39, ' '));
    EXPECT_TRUE(colours(2, 24, 31, 0, 7));
    EXPECT_TRUE(colours(2, 1, 23, 7, 0) && colours(2, 32, 33, 7, 0));
    EXPECT_EQ(row(3), std::string(12, ' ') + "ΕΠΙΤΡΕΠΤΕΣ ΚΙΝΗΣΕΙΣ" + std::string(8, ' ') + " 4 ->  6" +
                          " ΑΠΑΓΟΡΕΥΜΕΝΕΣ ΚΙΝΗΣΕΙΣ" + std::string(10, ' '));
    EXPECT_TRUE(colours(3, 1, 39, 7, 0) && colours(3, 42, 80, 7, 0));
    // The resting colours are back for whatever is printed next.
    con.move_cursor(24, 1);
    con.print_text("z");
    EXPECT_TRUE(colours(24, 1, 1, 7, 0));
}

TEST_F(Analysis, EighteenNumbersStayAboveTheBannerAndTheDialogArea) {
    begin(K, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 99});
    for (int r = 21; r <= 23; ++r) {
        con.move_cursor(r, 1);
        con.print_text("question");
    }
    const Screen before = con.screen();
    show_analysis(con, g, marks);
    // 1 ^ 2 ^ ... ^ 17 is 1, so the collection's exclusive-or is 1 ^ 99 = 98: only 99 is permitted.
    EXPECT_EQ(row(19, 34, 47), " 1 <- 99      ");
    EXPECT_EQ(row(18, 34, 47), "      17 ->115");
    for (int r = 20; r <= 25; ++r)
        for (int col = 1; col <= SCREEN_COLUMNS; ++col) EXPECT_EQ(cell(r, col), before.at(r, col)) << r << "," << col;
}

}  // namespace

// The slides timed as the terminal receives them: from the first frame to the
// last, in timer ticks, and the bytes each frame costs. The figures are
// printed; the checks are loose bounds only, as the machine may be busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game_driver.h"

namespace {

using namespace game_e2e;

constexpr double TICKS_PER_SECOND = 18.20648193359375;

struct SlideFigures {
    std::size_t frames_seen = 0;
    double seconds = 0;
    double tick_periods = 0;
    std::size_t median_bytes = 0;  // of reads that brought exactly one step
    std::size_t max_bytes = 0;
};

// First to last frame of a slide; the first and last reads also carry what
// comes around the slide, so only the frames between are counted for bytes.
SlideFigures measure(const MarkWatch& mark) {
    const auto& seen = mark.sightings();
    SlideFigures f;
    f.frames_seen = seen.size();
    f.seconds = std::chrono::duration<double>(seen.back().time - seen.front().time).count();
    f.tick_periods = f.seconds * TICKS_PER_SECOND;
    std::vector<std::size_t> bytes;
    for (std::size_t i = 1; i + 1 < seen.size(); ++i)
        if (std::abs(seen[i].column - seen[i - 1].column) == 1) bytes.push_back(seen[i].bytes);
    if (!bytes.empty()) {
        std::sort(bytes.begin(), bytes.end());
        f.median_bytes = bytes[bytes.size() / 2];
        f.max_bytes = bytes.back();
    }
    return f;
}

void report(const char* what, const SlideFigures& f) {
    std::printf("%s: %zu frames seen, first to last %.3f s = %.2f tick periods; bytes per frame median %zu, max %zu\n",
                what, f.frames_seen, f.seconds, f.tick_periods, f.median_bytes, f.max_bytes);
    testing::Test::RecordProperty(std::string(what) + " tick periods", std::to_string(f.tick_periods));
    testing::Test::RecordProperty(std::string(what) + " bytes per frame", std::to_string(f.median_bytes));
}

TEST(GameTimingE2E, SlidesTakeAboutTwoSecondsInSmallFrames) {
    PtyProgram p(game_options());
    go_to_setup(p);
    answer_setup(p, {.variant = 'k', .level = '3', .numbers = {3, 4, 5}});

    {
        // The computer's 37 frames are 36 tick periods apart from first to last.
        const auto mark = MarkWatch::computer(p);
        p.send("2");
        ASSERT_TRUE(shows_number_question(p));
        ASSERT_TRUE(mark.slid(2, 43, COMPUTER_MARK_COLUMN, 2));
        const SlideFigures f = measure(mark);
        report("computer's slide (37 frames)", f);
        EXPECT_GE(f.seconds, 1.5);
        EXPECT_LE(f.seconds, 3.0);
        EXPECT_LT(f.median_bytes, 200u) << "a slide frame sends only what changed";
    }
    {
        // The person's 35 frames: 34 tick periods.
        const auto mark = MarkWatch::person(p);
        p.send("5\r");
        ASSERT_TRUE(shows_replacement_question(p, 5));
        ASSERT_TRUE(mark.slid(4, 39, PERSON_MARK_COLUMN, 2));
        const SlideFigures f = measure(mark);
        report("person's slide (35 frames)", f);
        EXPECT_GE(f.seconds, 1.4);
        EXPECT_LE(f.seconds, 3.0);
        EXPECT_LT(f.median_bytes, 200u);
    }
    end_by_stop_request(p, "\r");
}

}  // namespace

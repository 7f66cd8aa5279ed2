// The question idioms of the dialog area: the key of 1, 2 or 3, and the
// question of two offers that takes 3 only to refuse it.
#include "screen_fixture.h"
#include "screens/dialog.h"

using Dialog = ScreenTest;

TEST_F(Dialog, ChoiceKeyBeepsAtEveryKeyButOneTwoThree) {
    device.set_answer_time(1'000'000);
    // An extended key whose scan code is "2" is no choice either.
    for (const Key key : {character_key('a'), KEY_ESC, character_key('0'), character_key('4'), extended_key(SCAN_F1),
                          extended_key('2'), character_key('\x80'), KEY_ENTER})
        device.type_keys({key});
    device.type("2");
    EXPECT_EQ(read_choice_key(con, Meaning{}), Choice::SECOND);
    EXPECT_EQ(device.beeps().size(), 8u);
    for (const auto& [key, choice] : {std::pair{"1", Choice::FIRST}, std::pair{"3", Choice::THIRD}}) {
        device.type(key);
        EXPECT_EQ(read_choice_key(con, Meaning{}), choice) << key;
    }
}

TEST_F(Dialog, OneOrTwoRefusesThreeAndAsksAgain) {
    device.set_answer_time(1'000'000);
    device.type("3");
    device.type("x");
    device.type("1");
    int asked = 0;
    EXPECT_EQ(ask_one_or_two(con, Meaning{}, [&] { ++asked; }), Choice::FIRST);
    EXPECT_EQ(asked, 2);  // once more after the 3, not after the x
    EXPECT_EQ(device.beeps().size(), 2u);
}

// Waiting for the key 1, 2 or 3.
#include "console/read_choice_key.h"

std::string read_choice_key(TextConsole& console) {
    for (;;) {
        const Key key = console.wait_key();
        // Compared as texts: an extended key (code 0 first) is below "1".
        if (key < "1" || key > "3") {
            console.beep();
            continue;
        }
        return key;
    }
}

// The web edition's one module: the game, or kestrima.prg when the page
// starts it by that name (the hand-over starts a new instance of it).
#include <string_view>

#include "analyser/analyser.h"
#include "app/hand_over.h"
#include "app/run_program.h"
#include "console/device/web_device.h"

int main(int argc, char* argv[]) {
    const bool analyser = argc > 1 && std::string_view(argv[1]) == ANALYSIS_PROGRAM_FILE;
    run_on_web([analyser](Device& device) {
        TextConsole con(device);
        if (analyser) {
            run_analyser(con);
            return;
        }
        GameState g;
        run_program(con, g);
    });
    return 0;
}

// zervokant: the game on the real terminal.
#include "app/run_program.h"
#include "console/device/run_on_terminal.h"

int main() {
    return run_on_terminal([](Device& device) {
        TextConsole con(device);
        GameState g;
        run_program(con, g);
    });
}

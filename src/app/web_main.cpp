// zervokant in a web browser.
#include "app/run_program.h"
#include "console/device/web_device.h"

int main() {
    run_on_web([](Device& device) {
        TextConsole con(device);
        GameState g;
        run_program(con, g);
    });
    return 0;
}

// kestrima.prg in a web browser.
#include "analyser/analyser.h"
#include "console/device/web_device.h"

int main() {
    run_on_web([](Device& device) {
        TextConsole con(device);
        run_analyser(con);
    });
    return 0;
}

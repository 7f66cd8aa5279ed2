// kestrima.prg on the real terminal.
#include "analyser/analyser.h"
#include "console/device/run_on_terminal.h"

int main() {
    return run_on_terminal([](Device& d) {
        TextConsole con(d);
        run_analyser(con);
    });
}

// kestrima.prg on the real terminal.
#include "analyser/analyser.h"
#include "console/device/command_line.h"
#include "console/device/run_on_terminal.h"

namespace {

constexpr ProgramUsage USAGE{
    "kestrima.prg",
    "kestrima.prg: ανάλυση θέσης του ΖΕΡΒΟΚΑΝΤ με 1 έως 18 αριθμούς.\n"
    "kestrima.prg: zervokant's position analyser for 1 to 18 numbers.\n",
    "Πλήκτρα: αριθμοί και Enter, 1 2 3 επιλογές, Esc σβήσιμο, Ctrl+C τέλος\n"
    "Keys: numbers and Enter, 1 2 3 choices, Esc rub out, Ctrl+C end\n",
    "",
};

}  // namespace

int main(int argc, char* argv[]) {
    // A status here means the command line has already settled the run, so it is returned before
    // run_on_terminal is called; an empty result goes on to the analyser.
    if (const auto status = read_command_line(argc, argv, USAGE)) return *status;
    return run_on_terminal(USAGE.name, [](Device& d) {
        // The console is built inside the callback because the device is available only there.
        TextConsole con(d);
        run_analyser(con);
    });
}

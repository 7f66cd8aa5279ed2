// zervokant: the game on the real terminal.
#include "app/run_program.h"
#include "console/device/command_line.h"
#include "console/device/run_on_terminal.h"

namespace {

// Starts the game on a terminal: the command line is read first and may end the program with a
// status, otherwise run_on_terminal supplies the device on which the console is built.
constexpr ProgramUsage USAGE{
    "zervokant",
    "ΖΕΡΒΟΚΑΝΤ: παιχνίδι με αριθμούς εναντίον του υπολογιστή, σε τερματικό.\n"
    "zervokant: a number game in Greek against the computer, in a terminal.\n",
    "Πλήκτρα: αριθμοί και Enter, Α ανάλυση, Ν νέο παιχνίδι, Esc σβήσιμο, Ctrl+C τέλος\n"
    "Keys: numbers and Enter, A analysis, N new game, Esc rub out, Ctrl+C end\n",
    "Το kestrima.prg αναζητείται μόνο στον κατάλογο του ίδιου του zervokant.\n"
    "kestrima.prg is looked for only in the directory of zervokant itself.\n",
};

}  // namespace

int main(int argc, char* argv[]) {
    if (const auto status = read_command_line(argc, argv, USAGE)) return *status;
    return run_on_terminal(USAGE.name, [](Device& device) {
        TextConsole con(device);
        // The game state lives as long as this call and is lent by reference to every step.
        GameState g;
        run_program(con, g);
    });
}

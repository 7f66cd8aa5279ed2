// run_on_terminal: the one place where the program's ways of ending meet the
// terminal's restoration and the exit status.
#include "console/device/run_on_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>

#include "console/cp737.h"
#include "console/device/terminal_device.h"
#include "console/text_console.h"

namespace {

void report(const std::string& utf8) { std::fprintf(stderr, "%s\n", utf8.c_str()); }

}  // namespace

int run_on_terminal(const std::function<void(Device&)>& program) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        report("This program needs a terminal. "
               + cp737::to_utf8("Το πρόγραμμα χρειάζεται τερματικό."_cp));
        return 2;
    }
    try {
        TerminalDevice device;
        // Each handler restores before it reports, so the message lands on
        // the main screen in the ordinary mode.
        try {
            program(device);
            device.restore();
            return 0;
        } catch (const StopRequested&) {
            device.restore();
            return 0;
        } catch (const TerminalEnded& ended) {
            device.restore();
            return ended.exit_status;
        } catch (const ProgramStartFailed& failed) {
            device.restore();
            report(failed.message);
            return 1;
        } catch (const std::exception& error) {
            device.restore();
            report(error.what());
            return 1;
        } catch (...) {
            device.restore();
            report("unexpected error");
            return 1;
        }
    } catch (const std::exception& error) {
        // The terminal could not be taken over; the device undid what it had done.
        report(error.what());
        return 1;
    }
}

// run_on_terminal: the one place where the program's ways of ending meet the
// terminal's restoration and the exit status.
#include "console/device/run_on_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "console/cp737.h"
#include "console/device/terminal_device.h"
#include "console/text_console.h"

int run_on_terminal(const std::function<void(Device&)>& program) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "This program needs a terminal. %s\n",
                     cp737::to_utf8("Το πρόγραμμα χρειάζεται τερματικό."_cp).c_str());
        return 2;
    }
    std::optional<TerminalDevice> device;
    int status = 0;
    std::string message;
    try {
        device.emplace();
        program(*device);
    } catch (const StopRequested&) {
        status = 0;
    } catch (const TerminalEnded& ended) {
        status = ended.exit_status;
    } catch (const ProgramStartFailed& failed) {
        status = 1;
        message = failed.message;
    } catch (const std::exception& error) {
        status = 1;
        message = error.what();
    } catch (...) {
        status = 1;
        message = "unexpected error";
    }
    // Restored before the message, so that it lands on the main screen in
    // the ordinary mode.
    if (device) device->restore();
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}

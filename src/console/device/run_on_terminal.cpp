// run_on_terminal: the one place where the program's ways of ending meet the
// terminal's restoration and the exit status.
#include "console/device/run_on_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "console/cp737.h"
#include "console/device/terminal_device.h"
#include "console/text_console.h"

int run_on_terminal(const std::function<void(Device&)>& program) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "This program needs a terminal. %s\n",
                     cp737::to_utf8("Το πρόγραμμα χρειάζεται τερματικό."_cp).c_str());
        return 2;
    }
    // The screen is drawn with cursor addressing and colours: a terminal that
    // says it has neither would show the sequences as text.
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::string_view(term) == "dumb") {
        std::fprintf(stderr, "This program needs a terminal with cursor addressing and colours (TERM: %s).\n%s\n",
                     term == nullptr ? "unset" : *term == '\0' ? "empty" : term,
                     cp737::to_utf8("Το πρόγραμμα χρειάζεται τερματικό με θέση δρομέα και χρώματα."_cp).c_str());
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

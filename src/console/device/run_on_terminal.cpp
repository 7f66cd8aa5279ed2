// run_on_terminal: the one place where the program's ways of ending meet the
// terminal's restoration and the exit status.
#include "console/device/run_on_terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "console/device/messages.h"
#include "console/device/terminal_description.h"
#include "console/device/terminal_device.h"
#include "console/text_console.h"

int run_on_terminal(std::string_view program_name, const std::function<void(Device&)>& program) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        write_message(stderr, program_name, "χρειάζεται τερματικό/needs a terminal");
        return 2;
    }
    const auto description = describe_terminal();
    if (const auto* refusal = std::get_if<std::string>(&description)) {
        write_message(stderr, program_name, *refusal);
        return 2;
    }
    std::optional<TerminalDevice> device;
    int status = 0;
    std::string message;
    try {
        device.emplace(std::get<TerminalDescription>(description));
        program(*device);
    } catch (const StopRequested&) {
        status = 0;
    } catch (const TerminalEnded& ended) {
        status = ended.exit_status;
    } catch (const ProgramStartFailed& failed) {
        status = 1;
        // A sentence in each language, its lines broken again after the prefix.
        std::string greek = failed.message;
        std::replace(greek.begin(), greek.end(), '\n', ' ');
        message = greek + (failed.english.empty() ? "" : "\n" + failed.english);
    } catch (const std::exception& error) {
        status = 1;
        message = std::string("σφάλμα/error: ") + error.what();
    } catch (...) {
        status = 1;
        message = "απρόσμενο σφάλμα/unexpected error";
    }
    // Restored before the message, so that it lands on the main screen in
    // the ordinary mode.
    if (device) device->restore();
    if (!message.empty()) write_message(stderr, program_name, message);
    return status;
}

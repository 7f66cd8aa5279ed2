// read_command_line: GNU's conventions for a program that takes no arguments
// but --help and --version.
#include "console/device/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "console/device/messages.h"
#include "console/device/terminal_description.h"
#include "console/screen.h"

namespace {

// Whether `arg` is `option` or a prefix of it long enough to name only it
// ("--h" for "--help"; the two options differ from their third character).
bool names(std::string_view arg, std::string_view option) {
    return arg.size() >= 3 && arg.size() <= option.size() && option.substr(0, arg.size()) == arg;
}

void print_help(const ProgramUsage& usage, std::FILE* out) {
    std::string text;
    text += "Χρήση / Usage: ";
    text += usage.name;
    text += " [--help | --version]\n\n";
    text += usage.description;
    text += "Χρειάζεται τερματικό " + playable_size_text() + " ή μεγαλύτερο.\n";
    text += "It needs a terminal of " + playable_size_text() + " or larger.\n";
    text += '\n';
    text += usage.keys;
    if (!usage.files.empty()) {
        text += '\n';
        text += usage.files;
    }
    text +=
        "\nΚωδικοποίηση: UTF-8 ή ISO-8859-7, κατά το locale (LC_ALL, LC_CTYPE ή LANG).\n"
        "Στο locale C/POSIX (μόνο ASCII) γράφει UTF-8: αυτό έχει συνήθως το τερματικό\n"
        "μιας σύνδεσης ssh ή ενός container.\n"
        "Codeset: UTF-8 or ISO-8859-7, as the locale says (LC_ALL, LC_CTYPE or LANG).\n"
        "In the C/POSIX locale (ASCII only) it writes UTF-8, as the terminal of an ssh\n"
        "login or a container usually is.\n";
    text += "\nΕγχειρίδιο / Manual: man 6 ";
    text += usage.name;
    text += '\n';
    std::fputs(encode_text(text, message_codeset()).c_str(), out);
}

void print_version(const ProgramUsage& usage, std::FILE* out) {
    std::fprintf(out, "%.*s %.*s\n", static_cast<int>(usage.name.size()), usage.name.data(),
                 static_cast<int>(program_version().size()), program_version().data());
}

// One line: the argument quoted and cut to the room the line leaves.
int refuse(const ProgramUsage& usage, std::string_view arg, std::FILE* err) {
    constexpr std::string_view before = "άγνωστο όρισμα/unknown argument ";
    constexpr std::string_view after = " (--help)";
    constexpr std::size_t MAX_QUOTED = 60;
    const std::size_t used = text_columns(usage.name) + 2 + text_columns(before) + text_columns(after);
    const std::size_t room = std::min(MAX_QUOTED, MESSAGE_COLUMNS - used);
    write_message(err, usage.name,
                  std::string(before) + quote_argument(arg, room, message_codeset()) + std::string(after));
    return 2;
}

}  // namespace

std::string_view program_version() { return ZK_VERSION; }

std::optional<int> read_command_line(int argc, const char* const argv[], const ProgramUsage& usage, std::FILE* out,
                                     std::FILE* err) {
    // The first argument decides: --help and --version end the program, and
    // anything else is refused, so what follows them is never read.
    if (argc < 2) return std::nullopt;
    const std::string_view arg = argv[1];
    // "--" ends the options.
    if (arg == "--") {
        if (argc == 2) return std::nullopt;
        return refuse(usage, argv[2], err);
    }
    if (names(arg, "--help")) {
        print_help(usage, out);
    } else if (names(arg, "--version")) {
        print_version(usage, out);
    } else {
        return refuse(usage, arg, err);
    }
    // Output that did not get out (a full disk, a closed pipe) is a failure.
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out)) {
        const int error = errno;
        write_message(
            err, usage.name,
            std::string("σφάλμα εγγραφής/write error") + (error != 0 ? ": " + std::string(std::strerror(error)) : ""));
        return 1;
    }
    return 0;
}

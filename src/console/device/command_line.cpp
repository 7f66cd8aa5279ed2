// read_command_line: GNU's conventions for a program that takes no arguments
// but --help and --version.
#include "console/device/command_line.h"

#include <string>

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
    text += '\n';
    text += usage.keys;
    if (!usage.files.empty()) {
        text += '\n';
        text += usage.files;
    }
    text += "\nΕγχειρίδιο / Manual: man 6 ";
    text += usage.name;
    text += '\n';
    std::fputs(text.c_str(), out);
}

void print_version(const ProgramUsage& usage, std::FILE* out) {
    std::fprintf(out, "%.*s %.*s\n", static_cast<int>(usage.name.size()), usage.name.data(),
                 static_cast<int>(program_version().size()), program_version().data());
}

int refuse(const ProgramUsage& usage, std::string_view arg, std::FILE* err) {
    const std::string name(usage.name);
    std::fprintf(err, "%s: unknown argument '%.*s' (άγνωστο όρισμα); try '%s --help'\n", name.c_str(),
                 static_cast<int>(arg.size()), arg.data(), name.c_str());
    return 2;
}

}  // namespace

std::string_view program_version() { return ZK_VERSION; }

std::optional<int> read_command_line(int argc, const char* const argv[], const ProgramUsage& usage,
                                     std::FILE* out, std::FILE* err) {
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
    if (std::fflush(out) != 0 || std::ferror(out)) {
        std::fprintf(err, "%.*s: write error (σφάλμα εγγραφής)\n", static_cast<int>(usage.name.size()),
                     usage.name.data());
        return 1;
    }
    return 0;
}

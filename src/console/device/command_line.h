// The command line of the two programs, read once before the terminal is
// touched: --help and --version answered, anything else refused.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

// What --help says of a program (UTF-8 lines, each ending in '\n').
struct ProgramUsage {
    std::string_view name;         // as typed, e.g. "zervokant"
    std::string_view description;  // what it is, Greek and English
    std::string_view keys;         // its keys, a line in each language
    std::string_view files;        // where it looks for what it needs; may be empty
};

// The version of the project, as CMake has it.
std::string_view program_version();

// Reads the arguments after argv[0]. Returns the exit status when they end
// the program (0 after --help or --version, written to `out`; 2 after an
// argument it does not know, one line to `err`; 1 when `out` cannot be
// written), nothing when the program should run. As with getopt_long, a
// long option may be shortened to any prefix that names only it.
std::optional<int> read_command_line(int argc, const char* const argv[], const ProgramUsage& usage,
                                     std::FILE* out = stdout, std::FILE* err = stderr);

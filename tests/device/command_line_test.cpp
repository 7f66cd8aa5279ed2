// read_command_line: what each argument leads to, and what goes to which
// stream, checked on streams in memory.
#include "console/device/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each text ends with its own newline, and the expected usage adds a blank line after each one.
// The name also appears in the manual line and at the start of error messages.
constexpr ProgramUsage USAGE{"prog", "prog: what it is.\n", "Keys: q quit\n", "Files: here.\n"};

struct Outcome {
    // Empty means that the program should go on and run. A value is the exit status: 0 after help
    // or version, 1 when output fails, 2 for a refused argument.
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Runs read_command_line on "prog" followed by `args`, into memory streams.
Outcome read(const std::vector<const char*>& args, const ProgramUsage& usage = USAGE) {
    // The first entry stands for the program's own name, so the arguments under test begin at
    // index 1.
    std::vector<const char*> argv{"prog"};
    argv.insert(argv.end(), args.begin(), args.end());
    char* out_buffer = nullptr;
    char* err_buffer = nullptr;
    std::size_t out_size = 0;
    std::size_t err_size = 0;
    std::FILE* out = open_memstream(&out_buffer, &out_size);
    std::FILE* err = open_memstream(&err_buffer, &err_size);
    Outcome o;
    o.status = read_command_line(static_cast<int>(argv.size()), argv.data(), usage, out, err);
    // Closing flushes each stream and brings its buffer pointer and size up to date, so both must
    // be closed before the texts are copied. The function under test must leave them open.
    std::fclose(out);
    std::fclose(err);
    o.out.assign(out_buffer, out_size);
    o.err.assign(err_buffer, err_size);
    // Buffers made by open_memstream belong to the caller and outlive the stream.
    std::free(out_buffer);
    std::free(err_buffer);
    return o;
}

TEST(CommandLine, NoArgumentsRunTheProgram) {
    const Outcome o = read({});
    // This tests for the absence of a value; a status of 0 would count as present and fail.
    EXPECT_FALSE(o.status);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "");
}

TEST(CommandLine, HelpAndItsPrefixesPrintTheUsage) {
    for (const char* arg : {"--help", "--hel", "--h"}) {
        SCOPED_TRACE(arg);
        const Outcome o = read({arg});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out,
                  "Χρήση / Usage: prog [--help | --version]\n\nprog: what it is.\n\nKeys: q quit\n\nFiles: here.\n\n"
                  "Εγχειρίδιο / Manual: man 6 prog\n");
        EXPECT_EQ(o.err, "");
    }
    // With an empty files text the whole section goes, along with its blank line, so no double gap
    // is left before the manual line.
    ProgramUsage no_files = USAGE;
    no_files.files = "";
    EXPECT_EQ(read({"--help"}, no_files).out,
              "Χρήση / Usage: prog [--help | --version]\n\nprog: what it is.\n\nKeys: q quit\n\n"
              "Εγχειρίδιο / Manual: man 6 prog\n");
}

TEST(CommandLine, VersionAndItsPrefixesPrintTheNameAndVersion) {
    // Without this check an empty version would pass below, since the expected text is built from
    // the same call.
    EXPECT_FALSE(program_version().empty());
    for (const char* arg : {"--version", "--vers", "--v"}) {
        SCOPED_TRACE(arg);
        const Outcome o = read({arg});
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, "prog " + std::string(program_version()) + "\n");
        EXPECT_EQ(o.err, "");
    }
}

// Anything else is refused in one line that names it and the way to help.
TEST(CommandLine, OtherArgumentsAreRefusedInOneLine) {
    // The list covers single dashes, a name longer than the option, a value given to an option
    // that takes none, and an empty argument, which still counts and is quoted as ''.
    for (const char* arg : {"--bogus", "-h", "-v", "-", "--helpme", "--help=1", "---", "x", ""}) {
        SCOPED_TRACE(arg);
        const Outcome o = read({arg});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "prog: unknown argument '" + std::string(arg) + "' (άγνωστο όρισμα); try 'prog --help'\n");
    }
}

// "--" ends the options: alone it starts the program, and what follows it is
// refused like any other argument.
TEST(CommandLine, DoubleDashEndsTheOptions) {
    const Outcome alone = read({"--"});
    EXPECT_EQ(alone.status, std::nullopt);
    // Joining the two texts checks in one step that both streams stayed empty.
    EXPECT_EQ(alone.out + alone.err, "");
    const Outcome operand = read({"--", "--help"});
    EXPECT_EQ(operand.status, 2);
    EXPECT_EQ(operand.out, "");
    EXPECT_EQ(operand.err, "prog: unknown argument '--help' (άγνωστο όρισμα); try 'prog --help'\n");
}

// In order, as getopt reads them: the first that decides, decides.
TEST(CommandLine, TheFirstArgumentDecides) {
    EXPECT_EQ(read({"--bogus", "--help"}).status, 2);
    // The empty error text shows that the bad argument after --help is not even reported.
    const Outcome help = read({"--help", "--bogus"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(read({"--version", "--help"}).out, "prog " + std::string(program_version()) + "\n");
}

TEST(CommandLine, OutputThatCannotBeWrittenFails) {
    // Writes to this Linux device fail for lack of space. The text is buffered, so the failure
    // shows only on a flush, which must happen before read_command_line returns for the status to
    // be 1.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    char* err_buffer = nullptr;
    std::size_t err_size = 0;
    std::FILE* err = open_memstream(&err_buffer, &err_size);
    const char* argv[] = {"prog", "--help"};
    EXPECT_EQ(read_command_line(2, argv, USAGE, full, err), 1);
    std::fclose(full);
    std::fclose(err);
    EXPECT_EQ(std::string(err_buffer, err_size), "prog: write error (σφάλμα εγγραφής)\n");
    std::free(err_buffer);
}

}  // namespace

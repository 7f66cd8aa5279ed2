// read_command_line: what each argument leads to, and what goes to which
// stream, checked on streams in memory.
#include "console/device/command_line.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "console/device/messages.h"

namespace {

constexpr ProgramUsage USAGE{"prog", "prog: what it is.\n", "Keys: q quit\n", "Files: here.\n"};
// What --help says of every program: the size it needs, and why the C
// locale gets UTF-8.
const std::string SIZE = "Χρειάζεται τερματικό 80x24 ή μεγαλύτερο.\nIt needs a terminal of 80x24 or larger.\n";
const std::string CODESETS =
    "Κωδικοποίηση: UTF-8 ή ISO-8859-7, κατά το locale (LC_ALL, LC_CTYPE ή LANG).\n"
    "Στο locale C/POSIX (μόνο ASCII) γράφει UTF-8: αυτό έχει συνήθως το τερματικό\n"
    "μιας σύνδεσης ssh ή ενός container.\n"
    "Codeset: UTF-8 or ISO-8859-7, as the locale says (LC_ALL, LC_CTYPE or LANG).\n"
    "In the C/POSIX locale (ASCII only) it writes UTF-8, as the terminal of an ssh\n"
    "login or a container usually is.\n";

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
                  "Χρήση / Usage: prog [--help | --version]\n\nprog: what it is.\n" + SIZE + "\nKeys: q quit\n\n"
                  "Files: here.\n\n" + CODESETS + "\nΕγχειρίδιο / Manual: man 6 prog\n");
        EXPECT_EQ(o.err, "");
        std::istringstream lines(o.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(text_columns(line), 80u) << line;
    }
    ProgramUsage no_files = USAGE;
    no_files.files = "";
    EXPECT_EQ(read({"--help"}, no_files).out,
              "Χρήση / Usage: prog [--help | --version]\n\nprog: what it is.\n" + SIZE + "\nKeys: q quit\n\n" +
                  CODESETS + "\nΕγχειρίδιο / Manual: man 6 prog\n");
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

std::string refusal(const std::string& quoted) {
    return "prog: άγνωστο όρισμα/unknown argument " + quoted + " (--help)\n";
}

// Anything else is refused in one line that names it, quoted for the shell,
// and the way to help.
TEST(CommandLine, OtherArgumentsAreRefusedInOneLine) {
    for (const char* arg : {"--bogus", "-h", "-v", "-", "--helpme", "--help=1", "---", "x"}) {
        SCOPED_TRACE(arg);
        const Outcome o = read({arg});
        EXPECT_EQ(o.status, 2);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, refusal("'" + std::string(arg) + "'"));
    }
    EXPECT_EQ(read({""}).err, refusal("''"));
    // A control code would act on the terminal that shows the message.
    EXPECT_EQ(read({"a\x1b[2Jb"}).err, refusal("'a'$'\\033''[2Jb'"));
    // Cut to what the line leaves: one line of 80 columns at most.
    const std::string huge(100'000, 'a');
    const Outcome o = read({huge.c_str()});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, refusal("'" + std::string(30, 'a') + "'…"));
    EXPECT_EQ(text_columns(o.err), 80u + 1) << "80 columns and the line end";
}

// GNU's shell quoting: printable runs in '...', control codes and stray bytes
// in $'...', an apostrophe as \' between them; cut after the quote.
TEST(CommandLine, ArgumentsAreQuotedForTheShell) {
    const struct {
        std::string arg;
        std::string quoted;
    } cases[] = {
        {"plain", "'plain'"},
        {"\x1b", "$'\\033'"},
        {"a\tb\n", "'a'$'\\t''b'$'\\n'"},
        {"it's", "'it'\\''s'"},
        {"'", "\\'"},
        {"Ναι", "'Ναι'"},                         // letters of the codeset stay letters
        {"\xff\xc2\x9b", "$'\\377\\302\\233'"},  // not UTF-8, and a C1 control code
        {"\x7f", "$'\\177'"},
    };
    for (const auto& c : cases) EXPECT_EQ(quote_argument(c.arg, 60, Codeset::UTF8), c.quoted) << c.quoted;
    // In ISO-8859-7 a byte is a letter, and 0x80..0x9F are control codes.
    EXPECT_EQ(quote_argument("\xcd\xe1\xe9\x9b", 60, Codeset::ISO_8859_7), "'Ναι'$'\\233'");
    // The cut never splits an escape, and the ellipsis stands after the quote.
    EXPECT_EQ(quote_argument("ab\x1b\x1b", 12, Codeset::UTF8), "'ab'$'\\033'…");
    EXPECT_EQ(quote_argument("abcdefghij", 6, Codeset::UTF8), "'abc'…");
}

// "--" ends the options: alone it starts the program, and what follows it is
// refused like any other argument.
TEST(CommandLine, DoubleDashEndsTheOptions) {
    const Outcome alone = read({"--"});
    EXPECT_EQ(alone.status, std::nullopt);
    EXPECT_EQ(alone.out + alone.err, "");
    const Outcome operand = read({"--", "--help"});
    EXPECT_EQ(operand.status, 2);
    EXPECT_EQ(operand.out, "");
    EXPECT_EQ(operand.err, refusal("'--help'"));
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

// A full disk: the reason named, as the system says it.
TEST(CommandLine, OutputThatCannotBeWrittenFails) {
    for (const char* arg : {"--help", "--version"}) {
        SCOPED_TRACE(arg);
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        char* err_buffer = nullptr;
        std::size_t err_size = 0;
        std::FILE* err = open_memstream(&err_buffer, &err_size);
        const char* argv[] = {"prog", arg};
        EXPECT_EQ(read_command_line(2, argv, USAGE, full, err), 1);
        std::fclose(full);
        std::fclose(err);
        EXPECT_EQ(std::string(err_buffer, err_size),
                  "prog: σφάλμα εγγραφής/write error: " + std::string(std::strerror(ENOSPC)) + "\n");
        std::free(err_buffer);
    }
}

}  // namespace

// A program that should have started in this program's place but did not: the
// step that failed and why, and the report thrown to end the program with it.
#pragma once

#include <string>
#include <utility>

// Why a program file did not start in this program's place: the step that
// failed, and the errno it failed with.
struct StartFailure {
    enum class Step {
        OWN_DIRECTORY,  // the directory of the running program is unknown
        CHECK_FILE,     // the file is not there, or may not be run
        START,          // the file is there and may be run, but did not start
    };
    StartFailure() = default;
    StartFailure(Step failed_step, int failed_error, std::string tried = {})
        : step(failed_step), error(failed_error), path(std::move(tried)) {}
    Step step = Step::START;
    int error = 0;
    std::string path;  // the file tried, where it is known
    friend bool operator==(const StartFailure&, const StartFailure&) = default;
};

// Thrown to end the program through the path that restores the terminal; the
// message (UTF-8, Greek, as the screen of the web edition shows it) and its
// English go to standard error once it is restored.
struct ProgramStartFailed {
    std::string message;
    std::string english;
};

// The hand-over's path work: the program beside the running one, found from
// /proc (also past PATH_MAX), checked runnable and run in this process's place.
#pragma once

#include <optional>
#include <string>

#include "console/start_failure.h"

// A program file in the running program's own directory, never looked up in
// the current directory or the PATH.
class ProgramBeside {
public:
    // Finds `file_name` beside the running program and checks that it may be
    // run; `failure()` says which step failed, if one did.
    explicit ProgramBeside(const std::string& file_name);
    ~ProgramBeside();
    ProgramBeside(const ProgramBeside&) = delete;
    ProgramBeside& operator=(const ProgramBeside&) = delete;

    const std::optional<StartFailure>& failure() const { return failure_; }
    // The file's whole path, where the running program's directory is known.
    const std::string& path() const { return path_; }

    // Replaces this process with the program; returns only if that failed,
    // with its errno.
    int run() const;

private:
    std::string file_name_;
    std::string path_;
    // Where the whole path is too long for the kernel: its directory, opened
    // name by name, from which the file is run.
    int directory_fd_ = -1;
    std::optional<StartFailure> failure_;
};

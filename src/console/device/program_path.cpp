// The program beside this one: its directory from /proc/self/exe or, past
// PATH_MAX, from this code's own mapping; run by execv or execveat.
#include "console/device/program_path.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

// The running program's path from /proc/self/exe, whatever its length, or
// empty (errno set). The kernel spells the link only up to PATH_MAX
// (ENAMETOOLONG beyond): then the path is read from /proc/self/maps, as the
// mapping that holds this very code.
std::string program_path() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
        if (n < 0) break;
        if (static_cast<std::size_t>(n) < path.size()) {
            path.resize(static_cast<std::size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);  // perhaps cut short: read again
    }
    if (errno != ENAMETOOLONG) return {};
    const auto here = reinterpret_cast<std::uintptr_t>(&program_path);
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // start-end perms offset device inode path
        std::istringstream fields(line);
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::string perms, offset, device, inode;
        if (!(fields >> std::hex >> start >> dash >> end >> perms >> offset >> device >> inode)) continue;
        if (here < start || here >= end) continue;
        std::string mapped;
        std::getline(fields >> std::ws, mapped);
        if (mapped.starts_with("/")) return mapped;
    }
    errno = ENAMETOOLONG;
    return {};
}

// The directory the running program was started from, or empty (errno set).
std::string program_directory() {
    const std::string exe = program_path();
    const auto slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

// A directory opened one name at a time, for a path too long to open whole;
// -1 on failure (errno set).
int open_long_directory(const std::string& path) {
    int fd = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t at = 0;
    while (fd >= 0 && at < path.size()) {
        const std::size_t next = std::min(path.find('/', at), path.size());
        if (next > at) {
            const int inner = openat(fd, path.substr(at, next - at).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            const int error = errno;
            close(fd);
            fd = inner;
            errno = error;
        }
        at = next + 1;
    }
    return fd;
}

}  // namespace

ProgramBeside::ProgramBeside(const std::string& file_name) : file_name_(file_name) {
    using enum StartFailure::Step;
    const std::string directory = program_directory();
    if (directory.empty()) {
        failure_ = StartFailure{OWN_DIRECTORY, errno ? errno : ENOENT};
        return;
    }
    path_ = directory + (directory == "/" ? "" : "/") + file_name;
    // A path the kernel would refuse whole (PATH_MAX counts its NUL) is
    // reached from its directory, opened name by name. Shorter ones are run
    // by their path, as a script needs (its interpreter is given the path).
    if (path_.size() >= PATH_MAX) {
        directory_fd_ = open_long_directory(directory);
        if (directory_fd_ < 0) {
            failure_ = StartFailure{OWN_DIRECTORY, errno};
            return;
        }
    }
    const char* const name = directory_fd_ >= 0 ? file_name_.c_str() : path_.c_str();
    if (faccessat(directory_fd_ >= 0 ? directory_fd_ : AT_FDCWD, name, X_OK, 0) != 0)
        failure_ = StartFailure{CHECK_FILE, errno, path_};
}

ProgramBeside::~ProgramBeside() {
    if (directory_fd_ >= 0) close(directory_fd_);
}

int ProgramBeside::run() const {
    char* const argv[] = {const_cast<char*>(path_.c_str()), nullptr};
    if (directory_fd_ >= 0)
        execveat(directory_fd_, file_name_.c_str(), argv, environ, 0);
    else
        execv(path_.c_str(), argv);
    return errno;
}

// Reads a fuzz input from the front, byte by byte, so that seed inputs can be
// written by hand as the keys they type. Past the end every byte reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ScriptReader {
public:
    ScriptReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool done() const { return at_ == size_; }
    std::uint8_t byte() { return done() ? 0 : data_[at_++]; }
    // lo..hi from one byte.
    int in_range(int lo, int hi) { return lo + byte() % (hi - lo + 1); }
    // Up to `n` bytes, fewer at the end.
    std::string bytes(std::size_t n) {
        std::string s;
        while (s.size() < n && !done()) s.push_back(static_cast<char>(byte()));
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

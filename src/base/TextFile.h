// TextFile: reads a whole file (or stdin) into memory with a size cap, so a device file such as
// /dev/zero or a runaway input cannot grow the process without bound.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

class TextFile {
public:
    // Largest input script, request or data file read whole.
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // The text of file ("-" reads stdin); false with a reason naming the file when it cannot be
    // opened, read or is longer than maxBytes.
    static bool Read(const std::string& file, std::string& text, std::string* error,
                     std::size_t maxBytes = kMaxBytes);
    // The next line of in without its newline; false at the end. A line longer than maxBytes sets
    // tooLong and stops reading (the rest of the input is not read).
    static bool ReadLine(std::FILE* in, std::string& line, bool& tooLong, std::size_t maxBytes = kMaxBytes);
};

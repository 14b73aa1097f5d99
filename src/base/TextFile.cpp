// TextFile: bounded whole-file and line reads.
#include "base/TextFile.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace {
// Reads input with the size cap checked before the text grows. Read gathers blocks of up to 64 KB
// from a named file or stdin, and on failure returns false with the text cleared and an optional
// reason. ReadLine goes byte by byte and reports an overlong line through its flag.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string Megabytes(std::size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

bool TextFile::Read(const std::string& file, std::string& text, std::string* error, std::size_t maxBytes) {
    auto fail = [&](const std::string& why) {
        if (error) *error = file + ": " + why;
        text.clear();
        return false;
    };
    // Stays empty for stdin, so only a file opened here is closed.
    std::unique_ptr<std::FILE, FileCloser> owned;
    std::FILE* in = stdin;
    if (file != "-") {
        owned.reset(std::fopen(file.c_str(), "rb"));
        if (!owned) return fail(std::string("cannot read the file: ") + std::strerror(errno));
        in = owned.get();
    }
    text.clear();
    char buf[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, in);
        // Zero means either the end or an error; ferror after the loop tells them apart.
        if (n == 0) break;
        if (text.size() + n > maxBytes) return fail("larger than " + Megabytes(maxBytes) + "; not read");
        text.append(buf, n);
    }
    if (std::ferror(in)) return fail(std::string("cannot read the file: ") + std::strerror(errno));
    return true;
}

bool TextFile::ReadLine(std::FILE* in, std::string& line, bool& tooLong, std::size_t maxBytes) {
    line.clear();
    tooLong = false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(in)) != EOF) {
        any = true;
        if (c == '\n') return true;
        // Tested after the newline, so a line of exactly maxBytes bytes still passes.
        if (line.size() >= maxBytes) {
            tooLong = true;
            line.clear();
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    // True for a last line that has no newline, false when nothing was left to read.
    return any;
}

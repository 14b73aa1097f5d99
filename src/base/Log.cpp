// Log: stderr and file sinks plus in-process captures.
#include "base/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {
struct LogState {
    std::vector<LogCapture*> captures;
    std::unique_ptr<std::ofstream> file;
    bool quiet = false;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    if (!s.quiet) {
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        *s.file << tag << line << '\n';
        s.file->flush();
    }
    for (LogCapture* c : s.captures) c->lines.push_back({level, std::string(line)});
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    s.file.reset();
    if (path.empty()) return true;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) return false;
    s.file = std::move(f);
    return true;
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

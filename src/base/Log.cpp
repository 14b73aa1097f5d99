// Log: stderr and file sinks plus in-process captures.
#include "base/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace {
// Distinct lines remembered for counting repeats; past this many, new lines pass uncounted.
constexpr std::size_t kMaxRemembered = 4096;

// Shared by all of Log and LogCapture. An entry in seen is never removed, so a line is written in
// full once and only counted afterwards.
struct LogState {
    std::vector<LogCapture*> captures;
    std::unique_ptr<std::ofstream> file;
    bool quiet = false;
    struct Seen {
        LogLevel level;
        std::size_t held = 0;  // repeats not written yet
        std::size_t order = 0;
        bool thisFrame = false;  // repeated since the last EndFrame
    };
    // Keyed by text alone, so an entry keeps the level of its first use. The transparent
    // std::less<> allows lookup by string_view without building a string.
    std::map<std::string, Seen, std::less<>> seen;
    // How many entries have held above 0, not the sum of the repeats; it lets WriteRepeats return
    // at once when nothing waits.
    std::size_t heldLines = 0;
    // Runs before the members are destroyed, so the map and the file can still be used for the
    // last counts.
    ~LogState() { Log::FlushRepeats(); }
};
LogState& State() {
    static LogState s;
    return s;
}

void ToSinks(LogState& s, LogLevel level, std::string_view line) {
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    if (!s.quiet) std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    if (s.file) {
        *s.file << tag << line << '\n';
        s.file->flush();
    }
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::string clipped;
    if (text.size() > kMaxLine) clipped = Clip(text, kMaxLine);
    const std::string_view line = clipped.empty() ? text : std::string_view(clipped);
    // Before the repeat check, so captures get repeats too, though already clipped.
    for (LogCapture* c : s.captures) c->lines.push_back({level, std::string(line)});
    // Returns before the line is remembered, so its first appearance after a sink is back is
    // written in full.
    if (s.quiet && !s.file) return;  // no sink to keep quiet
    if (auto it = s.seen.find(line); it != s.seen.end()) {
        if (it->second.held++ == 0) ++s.heldLines;
        it->second.thisFrame = true;
        return;
    }
    if (s.seen.size() < kMaxRemembered)
        s.seen.emplace(std::string(line), LogState::Seen{level, 0, s.seen.size()});
    ToSinks(s, level, line);
}

void Log::FlushRepeats() { WriteRepeats(false); }

void Log::EndFrame() { WriteRepeats(true); }

// A line repeated once in each of frames 2 and 3 is passed over at both frame ends, which only
// clear thisFrame. Frame 4 has no repeat, so its end writes "repeated 2 times".
void Log::WriteRepeats(bool quietOnly) {
    auto& s = State();
    if (s.heldLines == 0) return;
    // In the order the lines first came.
    std::vector<std::pair<std::size_t, decltype(s.seen)::iterator>> held;
    for (auto it = s.seen.begin(); it != s.seen.end(); ++it) {
        if (it->second.held == 0) continue;
        const bool still = it->second.thisFrame;
        it->second.thisFrame = false;
        if (!quietOnly || !still) held.push_back({it->second.order, it});
    }
    // The map iterates by text, hence the sort; order is the map's size at insertion and so
    // unique.
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, it] : held) {
        const std::size_t n = it->second.held;
        it->second.held = 0;
        // Goes past Write, so the summary is neither captured nor counted as a line itself.
        ToSinks(s, it->second.level,
                it->first + " … repeated " + std::to_string(n) + (n == 1 ? " time" : " times"));
        --s.heldLines;
    }
}

std::string Log::Clip(std::string_view value, std::size_t maxChars) {
    // Characters, not bytes: count UTF-8 lead bytes so a cut never splits one.
    std::size_t chars = 0, cut = 0;
    for (; cut < value.size(); ++cut) {
        // Continuation bytes have the form 10xxxxxx. With maxChars 2, "héllo" stops at the first
        // l, byte 3 of 6, and gives "hé…(3 more bytes)".
        if ((static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) continue;
        if (chars == maxChars) break;
        ++chars;
    }
    if (cut >= value.size()) return std::string(value);
    return std::string(value.substr(0, cut)) + "…(" + std::to_string(value.size() - cut) + " more bytes)";
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    // The old file is closed first, so a failed open leaves no file sink.
    s.file.reset();
    if (path.empty()) return true;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) return false;
    s.file = std::move(f);
    return true;
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

// Registers its own address, so the object must stay in place until the destructor removes it.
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

// Counts lines, not occurrences; an empty text matches every line.
size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

// Log: info and error lines in UTF-8 to stderr, optionally to a file; tests capture them.
// Sits below every other library so the pure geometry code can log too.
// The sinks stay quiet under a flood: a line identical to one already written is counted
// instead, and "<line> … repeated N times" follows once the repeats stop: at the end of the first
// frame without one (EndFrame), or at the end of the run and at exit (FlushRepeats). A line that
// repeats every frame is counted until it stops. Captures see every line as it was logged.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Error };

class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Also append every line to this file (empty path stops it). Returns false if it can't open.
    static bool SetFile(const std::string& path);
    // Silence stderr (tests that expect error lines keep the output readable).
    static void SetQuiet(bool quiet);

    // Writes the count of every repeated line held back since the last flush.
    static void FlushRepeats();
    // The end of a frame: writes the count of every held line that was not repeated in this frame.
    static void EndFrame();
    // A value to embed in a line (a stored string, a file's text): cut at maxChars characters,
    // with how much was left out.
    static std::string Clip(std::string_view value, std::size_t maxChars = 200);
    // Longest line written; anything longer is clipped whole.
    static constexpr std::size_t kMaxLine = 2000;

private:
    // quietOnly: just the lines not repeated since the last call.
    static void WriteRepeats(bool quietOnly);
};

// Collects every line written while it lives; nests (the innermost and all outer ones see each line).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    std::vector<std::string> Texts() const;
    bool Contains(std::string_view text) const;  // some line contains text
    size_t Count(std::string_view text) const;   // lines that contain text
    void Clear() { lines.clear(); }

private:
    friend class Log;
    std::vector<Line> lines;
};

// DesktopNativeBridge: analytics lines on disk, rumble through the engine's haptics.
#include "services/DesktopNativeBridge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "base/JsonValue.h"
#include "base/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/prefs/UserPaths.h"

// Turns each plugin call into one line of JSON, logs it, appends it to a file when a path was
// given, and passes the vibration method on to the haptics. Call runs these steps in that order,
// and a failure in the file steps does not keep it from reaching the rumble step.
DesktopNativeBridge::DesktopNativeBridge(std::filesystem::path analyticsFile)
    : file(std::move(analyticsFile)) {}

std::filesystem::path DesktopNativeBridge::AnalyticsFileBeside(const std::filesystem::path& prefsFile) {
    // An empty path must stay empty: joining the name to an empty parent would give a relative
    // file in the working directory.
    return prefsFile.empty() ? std::filesystem::path{} : prefsFile.parent_path() / "analytics.jsonl";
}

// The time is passed in, so the line depends on the arguments alone. Integers stay numbers and
// strings stay strings: 80 and -1 give the args [80,-1].
std::string DesktopNativeBridge::FormatLine(const std::string& method, const std::vector<Arg>& args,
                                            double unixTime) {
    JsonValue line = JsonValue::MakeObject();
    line.Set("method", method);
    JsonValue a = JsonValue::MakeArray();
    for (const auto& arg : args) {
        if (std::holds_alternative<int32_t>(arg)) {
            a.Push(JsonValue(std::get<int32_t>(arg)));
        } else {
            a.Push(JsonValue(std::get<std::string>(arg)));
        }
    }
    line.Set("args", std::move(a));
    line.Set("time", JsonValue(unixTime));
    return line.Dump();
}

void DesktopNativeBridge::Call(Handle, const std::string& method, const std::vector<Arg>& args) {
    double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::string text = FormatLine(method, args, now);
    Log::Info("native plugin: " + text);
    if (!file.empty() && engine::UserPaths::CreatePrivateDirs(file.parent_path())) Append(text + '\n');
    // The type is tested before std::get, which throws when the variant holds a string. Only the
    // first argument is used here, as the duration.
    if (method == "OnVibrator" && !args.empty() && std::holds_alternative<int32_t>(args[0]))
        Rumble(std::get<int32_t>(args[0]));
}

void DesktopNativeBridge::Append(const std::string& line) {
    // Past the size limit the file becomes the one previous file, and a new one starts.
    struct stat st {};
    // The limit is 1048576 bytes: a file of 1048500 takes a line of 76 but is rotated before one
    // of 77. When stat fails, as for a file not yet there, nothing is rotated.
    if (::stat(file.c_str(), &st) == 0 &&
        static_cast<uint64_t>(st.st_size) + line.size() > kMaxAnalyticsBytes) {
        const std::string previous = file.string() + ".1";
        // The rename replaces an older ".1" file. If it fails, the line still goes to the current
        // file, which then grows past the limit.
        if (std::rename(file.c_str(), previous.c_str()) != 0)
            Log::Error("analytics: cannot rotate " + file.string() + ": " + std::strerror(errno));
    }
    // Created private to the user; an existing file keeps its mode.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("analytics: cannot open " + file.string() + ": " + std::strerror(errno));
        return;
    }
    // One write call per line, so a line is never interleaved or split by another writer.
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n != static_cast<ssize_t>(line.size()))
        Log::Error("analytics: cannot write " + file.string() + ": " +
                   (n < 0 ? std::strerror(errno) : "short write"));
    ::close(fd);
}

void DesktopNativeBridge::Rumble(int milliseconds) {
    if (rumble) engine::Haptics::Rumble(milliseconds);
}

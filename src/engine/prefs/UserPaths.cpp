// UserPaths: XDG data folder lookup and private folder creation.
#include "engine/prefs/UserPaths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/Log.h"

namespace engine {

namespace {
// Finds the per-user data folder from the environment, with the account database as last resort,
// and creates folders one level at a time. EnsureUserDataDir takes the path from UserDataDir,
// passes it to CreatePrivateDirs, then narrows the mode of the final folder. The lookups report
// failure as an empty path and cache nothing.
std::filesystem::path AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return {};
    std::filesystem::path p(v);
    return p.is_absolute() ? p : std::filesystem::path();
}

std::filesystem::path HomeFromPasswd() {
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A user without an entry gives a zero return with found left null, so both are checked.
    // pw_dir points into buf, hence the copy into a path before returning.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir) return {};
    std::filesystem::path p(found->pw_dir);
    return p.is_absolute() ? p : std::filesystem::path();
}
}  // namespace

std::filesystem::path UserPaths::UserDataDir() {
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "plankfall";
    auto home = AbsoluteEnv("HOME");
    if (home.empty()) home = HomeFromPasswd();
    if (home.empty()) return {};
    return home / ".local" / "share" / "plankfall";
}

std::filesystem::path UserPaths::EnsureUserDataDir() {
    std::filesystem::path dir = UserDataDir();
    if (dir.empty()) {
        Log::Error("user data folder unknown: neither XDG_DATA_HOME nor HOME is set");
        return {};
    }
    if (!CreatePrivateDirs(dir)) return {};
    // Our own folder: keep it private even if something made it wider.
    struct stat st {};
    // 077 selects the group and other bits: 0755 leaves 055 and is narrowed, 0700 leaves 0. Parent
    // folders keep their modes.
    if (stat(dir.c_str(), &st) == 0 && (st.st_mode & 077) != 0) chmod(dir.c_str(), 0700);
    return dir;
}

bool UserPaths::CreatePrivateDirs(const std::filesystem::path& dir) {
    if (dir.empty()) return true;  // the current folder
    std::filesystem::path partial;
    for (const auto& part : dir) {
        partial /= part;
        // Some platforms (a browser's file system) answer EINVAL, not EEXIST, for "/".
        if (mkdir(partial.c_str(), 0700) == 0) continue;
        const int err = errno;
        std::error_code exists;
        // EEXIST also comes back for a plain file; the check after the loop catches that for the
        // last part.
        if (err != EEXIST && !std::filesystem::is_directory(partial, exists)) {
            Log::Error("cannot create folder " + partial.string() + ": " + std::strerror(err));
            return false;
        }
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::Error("not a folder: " + dir.string());
        return false;
    }
    return true;
}

}  // namespace engine

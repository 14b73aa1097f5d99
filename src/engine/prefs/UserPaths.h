// UserPaths: where the game keeps the user's own files (preferences, analytics).
#pragma once
#include <filesystem>

namespace engine {

class UserPaths {
public:
    UserPaths() = delete;

    // $XDG_DATA_HOME/plankfall, else $HOME/.local/share/plankfall (relative values are ignored,
    // as the XDG rules ask), else the account's home from the user database. Empty when none is
    // known. Does not create anything.
    static std::filesystem::path UserDataDir();

    // UserDataDir(), created if missing and made private to the user (0700). Empty on failure.
    static std::filesystem::path EnsureUserDataDir();

    // Creates every missing folder of dir with mode 0700; folders that exist are left as they are.
    // True when dir exists as a folder afterwards.
    static bool CreatePrivateDirs(const std::filesystem::path& dir);
};

}  // namespace engine

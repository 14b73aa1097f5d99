// DesktopNativeBridge: analytics lines on disk, rumble through SDL.
#include "services/DesktopNativeBridge.h"

#include <SDL.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "base/JsonValue.h"
#include "base/Log.h"
#include "engine/prefs/UserPaths.h"

DesktopNativeBridge::DesktopNativeBridge(std::filesystem::path analyticsFile)
    : file(std::move(analyticsFile)) {}

std::filesystem::path DesktopNativeBridge::AnalyticsFileBeside(const std::filesystem::path& prefsFile) {
    return prefsFile.empty() ? std::filesystem::path{} : prefsFile.parent_path() / "analytics.jsonl";
}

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
    if (!file.empty()) {
        if (engine::UserPaths::CreatePrivateDirs(file.parent_path())) {
            std::ofstream out(file, std::ios::app);
            if (out) {
                out << text << '\n';
                ::chmod(file.c_str(), 0600);
            }
        }
    }
    if (method == "OnVibrator" && !args.empty() && std::holds_alternative<int32_t>(args[0]))
        Rumble(std::get<int32_t>(args[0]));
}

void DesktopNativeBridge::Rumble(int milliseconds) {
    if (!rumble || milliseconds <= 0) return;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            SDL_GameControllerRumble(pad, 0x6000, 0xC000, static_cast<Uint32>(milliseconds));
            return;  // the first pad is the player's
        }
    }
}

// DesktopNativeBridge: stands in for the phone plugin on the desktop. Every call is appended as
// one JSON line {"method", "args", "time"} to an analytics file beside the preference store in
// use and logged (the file is rotated at kMaxAnalyticsBytes, keeping one previous file
// "analytics.jsonl.1"); "OnVibrator" also rumbles a connected game controller when rumble is switched on.
#pragma once
#include <cstdint>
#include <filesystem>

#include "services/NativeBridge.h"

class DesktopNativeBridge : public NativeBridge {
public:
    static constexpr uint64_t kMaxAnalyticsBytes = 1u << 20;

    // An empty path keeps the calls in the log only.
    explicit DesktopNativeBridge(std::filesystem::path analyticsFile);
    // "analytics.jsonl" in the folder of the store file; empty (log only) for a store in memory.
    static std::filesystem::path AnalyticsFileBeside(const std::filesystem::path& prefsFile);

    Handle FindPlayerClass() override { return 1; }
    Handle GetCurrentActivity(Handle playerClass) override { return playerClass ? 2 : 0; }
    void Call(Handle activity, const std::string& method, const std::vector<Arg>& args) override;

    // Rumble (engine::Haptics) opens SDL's controller subsystem: off unless a program turns it on.
    void SetRumbleEnabled(bool on) { rumble = on; }
    static std::string FormatLine(const std::string& method, const std::vector<Arg>& args, double unixTime);

private:
    void Rumble(int milliseconds);
    void Append(const std::string& line);
    std::filesystem::path file;
    bool rumble = false;
};

// NativeBridge: calls into the phone's native plugin by method name. A phone build supplies the
// real bridge; the desktop build uses DesktopNativeBridge.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class NativeBridge {
public:
    using Arg = std::variant<int32_t, std::string>;
    using Handle = int64_t;  // 0: not set

    virtual ~NativeBridge() = default;
    // The engine's player class and its current activity; fetched once by the caller and kept.
    virtual Handle FindPlayerClass() = 0;
    virtual Handle GetCurrentActivity(Handle playerClass) = 0;
    // Calls a method of the activity that returns nothing.
    virtual void Call(Handle activity, const std::string& method, const std::vector<Arg>& args) = 0;
};

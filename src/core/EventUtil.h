// EventUtil: the process-wide event bus, a static facade over one EventDispatcher.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/EventDispatcher.h"

class EventUtil {
public:
    EventUtil() = delete;

    // Each forwards to the one dispatcher (made on first use, never replaced); see EventDispatcher.
    static void AddListener(std::string_view eventType, EventHandler eventHandler);
    static void RemoveListener(std::string_view eventType, const EventHandler& eventHandler);
    static bool HasListener(std::string_view eventType);
    static void DispatchEvent(std::string_view eventType, const std::vector<EventValue>& args = {});
    static void Clear();

    static EventDispatcher& GetDispatcher();

    // Diagnostics, off by default: observe every dispatch call (an empty observer stops it).
    static void SetDispatchLogger(EventDispatcher::DispatchObserver observer);
    // Writes one info line per dispatch call to the engine log: "event SET_GOLD_COUNT [120] -> 1 handler".
    static void EnableDispatchLog(bool on);
    static std::string FormatDispatch(std::string_view eventType, const std::vector<EventValue>& args,
                                      int handlerCount);
};

// EventUtil: the one dispatcher and the dispatch log.
#include "core/EventUtil.h"

#include "base/Log.h"
#include "base/ProcessState.h"

// Puts static functions in front of one process-wide dispatcher, so publishers and subscribers
// need no reference to each other. The first use creates it and registers Clear with ProcessState.
// The dispatch log is an observer inside that dispatcher, which writes one line through
// FormatDispatch before the handlers run.
EventDispatcher& EventUtil::GetDispatcher() {
    static EventDispatcher dispatcher;
    [[maybe_unused]] static const bool resettable = (ProcessState::Register(&EventUtil::Clear), true);
    return dispatcher;
}

void EventUtil::AddListener(std::string_view eventType, EventHandler eventHandler) {
    GetDispatcher().AddListener(eventType, std::move(eventHandler));
}

void EventUtil::RemoveListener(std::string_view eventType, const EventHandler& eventHandler) {
    GetDispatcher().RemoveListener(eventType, eventHandler);
}

bool EventUtil::HasListener(std::string_view eventType) { return GetDispatcher().HasListener(eventType); }

void EventUtil::DispatchEvent(std::string_view eventType, const std::vector<EventValue>& args) {
    GetDispatcher().DispatchEvent(eventType, args);
}

// Drops the listeners but not the observer, so an enabled log stays on after a process reset.
void EventUtil::Clear() { GetDispatcher().Clear(); }

// There is a single observer slot: setting one replaces the last, and EnableDispatchLog uses the
// same slot in both directions.
void EventUtil::SetDispatchLogger(EventDispatcher::DispatchObserver observer) {
    GetDispatcher().SetDispatchObserver(std::move(observer));
}

void EventUtil::EnableDispatchLog(bool on) {
    if (!on) {
        SetDispatchLogger({});
        return;
    }
    SetDispatchLogger([](std::string_view eventType, const std::vector<EventValue>& args, int handlerCount) {
        Log::Info(FormatDispatch(eventType, args, handlerCount));
    });
}

std::string EventUtil::FormatDispatch(std::string_view eventType, const std::vector<EventValue>& args,
                                      int handlerCount) {
    std::string line = "event ";
    line += eventType;
    line += ' ';
    // Empty arguments are shown as absent, matching the record the handlers receive.
    line += EventArgs::FormatArgs(args.empty() ? std::nullopt : std::optional(args));
    // No entry and an emptied list read differently: -1 gives "event SET_BG none (no listener)", 0
    // gives "event SET_BG none -> 0 handlers".
    if (handlerCount < 0) {
        line += " (no listener)";
    } else {
        line += " -> " + std::to_string(handlerCount) + (handlerCount == 1 ? " handler" : " handlers");
    }
    return line;
}

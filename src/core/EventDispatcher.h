// EventDispatcher: the table from event code to its listener, and synchronous dispatch.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventListener.h"

class EventDispatcher {
public:
    // Sees every DispatchEvent call before any handler runs. handlerCount is -1 when the code
    // has no entry (the dispatch then does nothing else), else the length of its list.
    using DispatchObserver = std::function<void(std::string_view eventType,
                                                const std::vector<EventValue>& args, int handlerCount)>;

    // Appends the handler; a value already present is stored again and then called twice.
    void AddListener(std::string_view eventType, EventHandler eventHandler);
    // Removes the last equal handler. The entry stays, even with an empty list.
    void RemoveListener(std::string_view eventType, const EventHandler& eventHandler);
    // True once any handler was added for the code, until Clear; removals don't change it.
    bool HasListener(std::string_view eventType) const;
    // Calls the code's handlers in order with one shared record; an empty list of arguments
    // arrives as absent args. A code with no entry returns at once. Re-entrant; nothing caught.
    void DispatchEvent(std::string_view eventType, const std::vector<EventValue>& args = {});
    // Empties every list, then drops every entry.
    void Clear();

    void SetDispatchObserver(DispatchObserver observer) { dispatchObserver = std::move(observer); }

    std::map<std::string, EventListener, std::less<>> dic;

private:
    DispatchObserver dispatchObserver;
};

// EventListener: the ordered handlers of one event code.
#pragma once
#include <vector>

#include "core/EventArgs.h"
#include "core/EventHandler.h"

class EventListener {
public:
    using EventHandler = ::EventHandler;

    // Calls every handler in list order. The list is copied first, so handlers added or removed
    // by a handler take effect from the next call; a removed one is still called this time.
    // Nothing is caught: a throwing handler ends the call and the exception reaches the caller.
    void Invoke(const EventArgs& eventArgs) const;
    void Clear() { eventHandler.clear(); }

    std::vector<EventHandler> eventHandler;  // may hold the same value more than once
};

// EventListener: snapshot dispatch.
#include "core/EventListener.h"

void EventListener::Invoke(const EventArgs& eventArgs) const {
    if (eventHandler.empty()) return;
    // A handler may clear the bus and destroy this listener: touch only the copy from here on.
    const std::vector<EventHandler> snapshot = eventHandler;
    for (const EventHandler& h : snapshot) h(eventArgs);
}

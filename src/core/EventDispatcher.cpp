// EventDispatcher: add, remove, dispatch, clear.
#include "core/EventDispatcher.h"

#include <algorithm>

namespace {
// Handlers whose receiver is gone can never be called again; drop them when the list changes.
void DropExpired(std::vector<EventHandler>& list) {
    std::erase_if(list, [](const EventHandler& h) { return h.IsExpired(); });
}
}  // namespace

void EventDispatcher::AddListener(std::string_view eventType, EventHandler eventHandler) {
    // The map's std::less<> compares a string_view with the keys directly, so a string is built
    // only when a new entry is added.
    auto it = dic.find(eventType);
    if (it == dic.end()) it = dic.emplace(std::string(eventType), EventListener{}).first;
    DropExpired(it->second.eventHandler);
    it->second.eventHandler.push_back(std::move(eventHandler));
}

void EventDispatcher::RemoveListener(std::string_view eventType, const EventHandler& eventHandler) {
    auto it = dic.find(eventType);
    if (it == dic.end()) return;
    auto& list = it->second.eventHandler;
    DropExpired(list);
    // Searches from the back, so the newest duplicate goes first. next(last).base() is the forward
    // iterator to the same element: for A in [A, B, A] it points at index 2.
    auto last = std::find(list.rbegin(), list.rend(), eventHandler);
    if (last != list.rend()) list.erase(std::next(last).base());
}

bool EventDispatcher::HasListener(std::string_view eventType) const {
    return dic.find(eventType) != dic.end();
}

void EventDispatcher::DispatchEvent(std::string_view eventType, const std::vector<EventValue>& args) {
    auto it = dic.find(eventType);
    if (dispatchObserver) {
        // The count is the raw list length, so it can include handlers whose receiver has expired.
        // The entry was looked up before this call, so the observer must not clear the table.
        dispatchObserver(eventType, args,
                         it == dic.end() ? -1 : static_cast<int>(it->second.eventHandler.size()));
    }
    if (it == dic.end()) return;
    EventArgs record = args.empty() ? EventArgs(eventType) : EventArgs(eventType, args);
    // The record lives in this frame: a handler that needs it later must copy it. Nothing here
    // touches the entry after Invoke, because a handler may have cleared the table.
    it->second.Invoke(record);
}

void EventDispatcher::Clear() {
    for (auto& [code, listener] : dic) listener.Clear();
    dic.clear();
}

// EventHandler: free-function and keyed targets.
#include "core/EventHandler.h"

// Supplies the two kinds of target that need no receiver type: a plain function pointer, and any
// callable identified by a receiver and a key. Comparing handlers goes through Same, which is how
// RemoveListener finds its entry, and calling one checks expiry before it reaches the target's
// Call.
struct EventHandler::FunctionTarget final : Target {
    explicit FunctionTarget(void (*f)(const EventArgs&)) : function(f) {}
    void Call(const EventArgs& e) const override { function(e); }
    bool Same(const Target& other) const override {
        // The cast gives null for another kind of target, so handlers of different kinds compare
        // unequal.
        auto* o = dynamic_cast<const FunctionTarget*>(&other);
        return o && o->function == function;
    }
    const void* Receiver() const override { return nullptr; }
    void (*function)(const EventArgs&);
};

// A std::function cannot be compared with another, so receiver and key stand in for it: handlers
// with the same pair are equal even when their callables differ.
struct EventHandler::KeyedTarget final : Target {
    KeyedTarget(const void* r, std::string_view k, Function f)
        : receiver(r), key(k), function(std::move(f)) {}
    void Call(const EventArgs& e) const override {
        if (function) function(e);
    }
    bool Same(const Target& other) const override {
        auto* o = dynamic_cast<const KeyedTarget*>(&other);
        return o && o->receiver == receiver && o->key == key;
    }
    const void* Receiver() const override { return receiver; }
    const void* receiver;
    std::string key;
    Function function;
};

EventHandler EventHandler::Bind(void (*function)(const EventArgs&)) {
    return EventHandler(std::make_shared<FunctionTarget>(function));
}

EventHandler EventHandler::Make(const void* receiver, std::string_view key, Function function) {
    return EventHandler(std::make_shared<KeyedTarget>(receiver, key, std::move(function)));
}

EventHandler EventHandler::Make(const void* receiver, std::string_view key, Function function,
                                std::weak_ptr<const void> lifeToken) {
    EventHandler h = Make(receiver, key, std::move(function));
    h.life = std::move(lifeToken);
    // An empty weak_ptr also reports itself expired, so this flag is what separates an untracked
    // handler from a dead one.
    h.tracked = true;
    return h;
}

void EventHandler::operator()(const EventArgs& e) const {
    if (IsExpired()) return;
    target->Call(e);
}

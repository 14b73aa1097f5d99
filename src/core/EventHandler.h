// EventHandler: an event callback bound to a receiver and a function, comparable so that a
// fresh value for the same receiver and member function removes an earlier subscription.
#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/EventArgs.h"

class EventHandler {
public:
    using Function = std::function<void(const EventArgs&)>;

    // Member function of a receiver: EventHandler::Bind(this, &UIEvent::SetGoldCount).
    // Equal to another value bound to the same receiver object and the same member function.
    // A receiver that exposes GetLifeToken() (every engine object does) is tracked weakly:
    // once it is destroyed the handler is skipped and dropped, never called.
    template <class R, class C>
    requires std::is_base_of_v<C, R>
    static EventHandler Bind(R* receiver, void (C::*method)(const EventArgs&)) {
        C* target = receiver;
        EventHandler h(std::make_shared<MemberTarget<C, void (C::*)(const EventArgs&)>>(target, method));
        h.TrackLifeOf(receiver);
        return h;
    }
    template <class R, class C>
    requires std::is_base_of_v<C, R>
    static EventHandler Bind(const R* receiver, void (C::*method)(const EventArgs&) const) {
        const C* target = receiver;
        EventHandler h(
            std::make_shared<MemberTarget<const C, void (C::*)(const EventArgs&) const>>(target, method));
        h.TrackLifeOf(receiver);
        return h;
    }

    // Free or static function; equal when the function is the same.
    static EventHandler Bind(void (*function)(const EventArgs&));

    // Any callable with an explicit identity: equal when receiver and key both match.
    // If life is given, the handler is dropped once that token has expired.
    static EventHandler Make(const void* receiver, std::string_view key, Function function);
    static EventHandler Make(const void* receiver, std::string_view key, Function function,
                             std::weak_ptr<const void> life);

    // Calls the bound function; does nothing once the tracked receiver is gone.
    void operator()(const EventArgs& e) const;
    bool IsExpired() const { return tracked && life.expired(); }
    const void* GetReceiver() const { return target->Receiver(); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) { return a.target->Same(*b.target); }

private:
    struct Target {
        virtual ~Target() = default;
        virtual void Call(const EventArgs& e) const = 0;
        virtual bool Same(const Target& other) const = 0;
        virtual const void* Receiver() const = 0;
    };

    template <class C, class M>
    struct MemberTarget final : Target {
        MemberTarget(C* r, M m) : receiver(r), method(m) {}
        void Call(const EventArgs& e) const override { (receiver->*method)(e); }
        bool Same(const Target& other) const override {
            auto* o = dynamic_cast<const MemberTarget*>(&other);
            return o && o->receiver == receiver && o->method == method;
        }
        const void* Receiver() const override { return receiver; }
        C* receiver;
        M method;
    };

    struct FunctionTarget;
    struct KeyedTarget;

    explicit EventHandler(std::shared_ptr<const Target> t) : target(std::move(t)) {}

    template <class R>
    void TrackLifeOf(const R* receiver) {
        if constexpr (requires {
                          { receiver->GetLifeToken() } -> std::convertible_to<std::weak_ptr<const void>>;
                      }) {
            life = receiver->GetLifeToken();
            tracked = true;
        }
    }

    std::shared_ptr<const Target> target;  // shared: copies into dispatch snapshots stay cheap
    std::weak_ptr<const void> life;
    bool tracked = false;
};

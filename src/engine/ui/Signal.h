// Signal: a list of listeners called in the order they were added (button clicks, value changes).
// Listeners are run-time wiring: a copied component starts with none.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    // Answers an id for RemoveListener.
    int AddListener(Listener f) {
        listeners.push_back({++lastId, std::move(f)});
        return lastId;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const auto& e) { return e.first == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    size_t GetListenerCount() const { return listeners.size(); }
    // A listener added or removed during the call takes effect from the next one.
    void Invoke(Args... args) const {
        auto copy = listeners;
        for (auto& [id, f] : copy)
            if (f) f(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners;
    int lastId = 0;
};

}  // namespace engine

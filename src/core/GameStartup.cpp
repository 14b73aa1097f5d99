// GameStartup: a process-wide list of steps keyed by their fixed position.
#include "core/GameStartup.h"

#include <algorithm>

#include "base/ProcessState.h"

namespace {
// Keeps the steps in a function-local table, built on the first call whatever the order of static
// initialisation; Register fills it and GetEntries hands out a sorted copy.
std::vector<GameStartup::Entry>& Table() {
    static std::vector<GameStartup::Entry> t;
    [[maybe_unused]] static const bool resettable =
        (ProcessState::Register(&GameStartup::ClearForTests), true);
    return t;
}
}  // namespace

void GameStartup::Register(Step step, std::string name, engine::Component* owner, std::function<void()> run) {
    auto& t = Table();
    // Also drops entries whose owner is gone, so a step has at most one entry and the sort meets
    // no ties.
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Entry& e) { return e.step == step || !e.owner; }),
            t.end());
    t.push_back({step, std::move(name), owner, std::move(run)});
}

std::vector<GameStartup::Entry> GameStartup::GetEntries() {
    std::vector<Entry> out;
    for (const auto& e : Table())
        if (e.owner) out.push_back(e);
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.step < b.step; });
    return out;
}

void GameStartup::ClearForTests() { Table().clear(); }

// SavedValues: damage-tolerant reads of the progress keys.
#include "progress/SavedValues.h"

#include <cassert>
#include <charconv>

#include "base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

// Turns stored progress into values the managers can use, logging damage instead of failing. The
// typed readers look at the stored kind before fetching, ReadIntInRange adds a clamp on top of
// ReadInt, and ParseList runs each comma-separated part through ParseDecimal. Store must find a
// scene with a preference store installed, because it returns a reference.
engine::PrefsStore& SavedValues::Store(const engine::Component* c) {
    engine::Scene* scene = c ? c->GetScene() : nullptr;
    engine::PrefsStore* store = scene ? scene->GetService<engine::PrefsStore>() : nullptr;
    assert(store && "the game installs a preference store before any manager starts");
    return *store;
}

void SavedValues::LogDamage(std::string_view key, std::string_view what) {
    Log::Error("存档值损坏 " + std::string(key) + ": " + std::string(what));
}

std::optional<int32_t> SavedValues::ReadInt(engine::PrefsStore& store, std::string_view key) {
    switch (store.GetKind(key)) {
        case engine::PrefsStore::Kind::Absent:
            return std::nullopt;
        case engine::PrefsStore::Kind::Int:
            return store.GetInt(key);
        default:
            LogDamage(key, "不是整数，按未保存处理");
            return std::nullopt;
    }
}

std::optional<std::string> SavedValues::ReadString(engine::PrefsStore& store, std::string_view key) {
    switch (store.GetKind(key)) {
        case engine::PrefsStore::Kind::Absent:
            return std::nullopt;
        case engine::PrefsStore::Kind::String:
            return store.GetString(key);
        default:
            LogDamage(key, "不是字符串，按未保存处理");
            return std::nullopt;
    }
}

std::optional<int32_t> SavedValues::ReadIntInRange(engine::PrefsStore& store, std::string_view key,
                                                   int32_t lo, int32_t hi) {
    auto v = ReadInt(store, key);
    // Absent and wrong-kind values stay nullopt instead of becoming lo, so the caller picks its
    // own default with value_or or a branch.
    if (!v) return v;
    if (*v < lo || *v > hi) {
        // The nearer bound is taken: with a range of 0 to 3, a stored 7 loads as 3 and a stored -2
        // as 0.
        int32_t c = *v < lo ? lo : hi;
        LogDamage(key, std::to_string(*v) + " 超出范围 " + std::to_string(lo) + "-" + std::to_string(hi) +
                           "，按 " + std::to_string(c) + " 处理");
        return c;
    }
    return v;
}

bool SavedValues::ParseDecimal(std::string_view part, int32_t& out) {
    if (part.empty()) return false;
    size_t i = part[0] == '-' ? 1 : 0;
    // A lone minus sign has no digits and is refused.
    if (i == part.size()) return false;
    for (size_t k = i; k < part.size(); ++k)
        if (part[k] < '0' || part[k] > '9') return false;
    int32_t v = 0;
    auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // Digits alone do not prove the number fits: 2147483648 passes the loop but from_chars reports
    // it out of range. The caller's out is written only after this check.
    if (ec != std::errc() || p != part.data() + part.size()) return false;
    out = v;
    return true;
}

// Text "2,,x" with fallback 0 gives {2, 0, 0}, and the log names entry 2 and a total of 2 bad
// entries. Empty text still counts as one empty part, so the result has at least one entry.
std::vector<int32_t> SavedValues::ParseList(std::string_view text, std::string_view key, int32_t fallback) {
    std::vector<int32_t> out;
    size_t start = 0, bad = 0, firstBad = 0;
    std::string_view firstPart;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int32_t v = 0;
        if (!ParseDecimal(part, v)) {
            if (bad++ == 0) {
                // Taken before the push below, so the size plus one is the 1-based position of
                // this part.
                firstBad = out.size() + 1;
                firstPart = part;
            }
            v = fallback;
        }
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // One line for the whole list, however many entries are bad.
    if (bad > 0)
        LogDamage(key, "第" + std::to_string(firstBad) + "项 \"" + Log::Clip(firstPart) + "\" 不是整数" +
                           (bad > 1 ? "（共 " + std::to_string(bad) + " 项）" : std::string()) + "，按 " +
                           std::to_string(fallback) + " 处理");
    return out;
}

std::string SavedValues::JoinList(const std::vector<int32_t>& list) {
    std::string s;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) s += ',';
        s += std::to_string(list[i]);
    }
    return s;
}

// MemoryPrefsStore: a preference store that lives only as long as the object (tests, tools).
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class MemoryPrefsStore final : public PrefsStore {
public:
    std::size_t Size() const { return values.size(); }
    void Clear() { values.clear(); }
    // Every key with its value as text, in key order: what a test compares a whole store with.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& [key, v] : values)
            out[key] = std::holds_alternative<int32_t>(v) ? std::to_string(std::get<int32_t>(v))
                                                          : std::get<std::string>(v);
        return out;
    }

protected:
    Stored Read(std::string_view key) const override;
    bool Write(std::string_view key, const Value& value) override;

private:
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace engine

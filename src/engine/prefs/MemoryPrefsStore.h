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

protected:
    Stored Read(std::string_view key) const override;
    bool Write(std::string_view key, const Value& value) override;

private:
    std::map<std::string, Value, std::less<>> values;
};

}  // namespace engine

// KeyManager: keys held toward a lottery (at most 3), saved under "NowKeyCount".
// Developer shortcut: Z adds one key.
#pragma once
#include <cstdint>

#include "core/Singleton.h"
#include "engine/scene/Component.h"

class KeyManager : public engine::ComponentT<KeyManager>, public GuardedSingleton<KeyManager> {
public:
    static constexpr std::string_view kTypeName = "KeyManager";

    void InitKey();
    int32_t GetNowKeyCount() const { return nowKeyCount; }
    void AddNowKeyCount(int32_t count);
    void SubNowKeyCount();
    void ResetNowKeyCount();
    bool IsEnoughLottery() const { return nowKeyCount > 2; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    void Save();
    int32_t nowKeyCount = 0;
};

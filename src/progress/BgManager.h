// BgManager: which of the five background pictures is shown, saved under "NowBgIndex".
// Developer shortcut: X draws a new picture.
#pragma once
#include <cstdint>

#include "core/Singleton.h"
#include "engine/scene/Component.h"

class BgManager : public engine::ComponentT<BgManager>, public GuardedSingleton<BgManager> {
public:
    static constexpr std::string_view kTypeName = "BgManager";

    void InitBg();
    // A new picture, never the current one (the next one in turn comes twice as often).
    void RandomBgIndex();
    int32_t GetNowBgIndex() const { return nowBgIndex; }
    // The rule itself: the drawn number, or the next one after the current when they match.
    static int32_t NextBgIndex(int32_t current, int32_t drawn);

    void Awake() override;
    void Update() override;
    void OnDestroy() override { MarkQuitting(); }

private:
    int32_t nowBgIndex = 1;
};

// SkinsManager: skin states, purchases' price and the lead's templates.
#include "progress/SkinsManager.h"

#include "base/Log.h"
#include "core/Config.h"
#include "core/EventUtil.h"
#include "core/GameStartup.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "progress/GoldManager.h"
#include "progress/SavedValues.h"

// Tracks which of six skins are locked, owned or in use, and mirrors the one in use in
// usedSkinIndex. At startup InitSkin loads and repairs the list, publishes every state and the
// price, then fetches the templates. Later changes go through UseOrCancelSkin, which saves the
// whole list each time. Skin numbers run from 1 to 6 while the arrays start at 0, hence the index
// - 1 throughout.
void SkinsManager::Awake() {
    RegisterInstance();
    GameStartup::Register(GameStartup::SkinInit, "SkinsManager.InitSkin", this, [this] { InitSkin(); });
}

std::string SkinsManager::ArrToStr(const States& array) {
    return SavedValues::JoinList(std::vector<int32_t>(array.begin(), array.end()));
}

// A damaged list loads as: entries past the sixth ignored, missing ones locked, states outside
// 0-2 locked; with several skins in use the first keeps it and the others are owned; with none
// in use the first owned skin is put in use, or skin 1 when nothing is owned.
SkinsManager::States SkinsManager::RepairStates(const std::vector<int32_t>& loaded, bool& changed,
                                                std::string& why) {
    // Sizes and ranges are settled first, then the single skin in use, so the second pass sees
    // only 0 to 2. For example {0, 2, 7, 2} becomes {0, 2, 0, 1, 0, 0}: the 7 is locked, the
    // second 2 is demoted to owned, and the last two are filled in as locked.
    States s{};
    changed = false;
    if (loaded.size() != s.size()) {
        changed = true;
        why += "有 " + std::to_string(loaded.size()) + " 项而不是 6 项; ";
    }
    for (size_t k = 0; k < s.size(); ++k) {
        int32_t v = k < loaded.size() ? loaded[k] : 0;
        if (v < 0 || v > 2) {
            changed = true;
            why += "第" + std::to_string(k + 1) + "项 " + std::to_string(v) + " 不是 0-2; ";
            v = 0;
        }
        s[k] = v;
    }
    int inUse = -1;
    for (size_t k = 0; k < s.size(); ++k) {
        if (s[k] != 2) continue;
        if (inUse < 0) {
            inUse = static_cast<int>(k);
        } else {
            s[k] = 1;
            changed = true;
            why += "多个皮肤在使用中; ";
        }
    }
    if (inUse < 0) {
        changed = true;
        why += "没有皮肤在使用中; ";
        // Starts at the first skin so that a list with nothing owned still gets one in use. {0, 0,
        // 1, 0, 1, 0} becomes {0, 0, 2, 0, 1, 0}.
        size_t pick = 0;
        for (size_t k = 0; k < s.size(); ++k)
            if (s[k] == 1) {
                pick = k;
                break;
            }
        s[pick] = 2;
    }
    return s;
}

void SkinsManager::InitSkin() {
    engine::PrefsStore& store = SavedValues::Store(this);
    if (auto text = SavedValues::ReadString(store, "SkinsList")) {
        bool changed = false;
        std::string why;
        skinsList = RepairStates(SavedValues::ParseList(*text, "SkinsList"), changed, why);
        if (changed) {
            std::string what = "\"";
            what += Log::Clip(*text);
            what += "\" ";
            what += why;
            what += "按 " + ArrToStr(skinsList) + " 处理";
            SavedValues::LogDamage("SkinsList", what);
        }
    } else {
        // Reached when the list is absent or is not a string: skin 1 in use, the rest locked.
        skinsList = {2, 0, 0, 0, 0, 0};
    }
    usedSkinIndex = 1;
    for (int32_t k = 1; k <= 6; ++k) {
        if (skinsList[k - 1] == 2) usedSkinIndex = k;
        EventUtil::DispatchEvent(Config::SetSkinState_Code, {k, skinsList[k - 1]});
    }
    Log::Info("皮肤列表 " + ArrToStr(skinsList));

    unlockGold = SavedValues::ReadInt(store, "UnlockGold").value_or(500);
    // Prices only ever grow from 500; a lower one (a negative price would even pay the player) loads
    // as the first price, and one above any balance as the highest balance.
    if (unlockGold < 500) {
        SavedValues::LogDamage("UnlockGold", std::to_string(unlockGold) + " 低于 500，按 500 处理");
        unlockGold = 500;
    } else if (unlockGold > GoldManager::kMaxGold) {
        std::string what = std::to_string(unlockGold);
        what += " 超出范围，按 ";
        what += std::to_string(GoldManager::kMaxGold);
        what += " 处理";
        SavedValues::LogDamage("UnlockGold", what);
        unlockGold = GoldManager::kMaxGold;
    }
    EventUtil::DispatchEvent(Config::SetUnlockGold_Code, {unlockGold});

    engine::Resources* res = GetScene()->GetService<engine::Resources>();
    for (int k = 1; k <= 6; ++k)
        skinObj[k - 1] = res ? res->LoadTemplate("Skins/skin" + std::to_string(k)) : nullptr;
}

const engine::GameObject* SkinsManager::GetNowUsedSkin() const {
    return usedSkinIndex >= 1 && usedSkinIndex <= 6 ? skinObj[usedSkinIndex - 1] : nullptr;
}

void SkinsManager::AddUnlockGold() {
    // The price climbs by 1000 a step, 500 to 1500 to 2500, and stops at kMaxGold instead of
    // overflowing.
    unlockGold = GoldManager::SaturatingAdd(unlockGold, 1000, 500, GoldManager::kMaxGold);
    SavedValues::Store(this).SetInt("UnlockGold", unlockGold);
    EventUtil::DispatchEvent(Config::SetUnlockGold_Code, {unlockGold});
}

// Turning a skin on does not demote the one used before, so the old skin must be turned off first
// to keep a single 2 in the list. Turning off marks the skin owned, leaves usedSkinIndex alone and
// publishes nothing.
void SkinsManager::UseOrCancelSkin(int32_t index, bool isOn) {
    if (index < 1 || index > 6) return;
    if (isOn) {
        usedSkinIndex = index;
        skinsList[index - 1] = 2;
        EventUtil::DispatchEvent(Config::SetSkinState_Code, {index, 2});
    } else {
        skinsList[index - 1] = 1;
    }
    // Published first, written after: the one exception to the write-then-publish order.
    SavedValues::Store(this).SetString("SkinsList", ArrToStr(skinsList));
}

void SkinsManager::UnlockSkin(int32_t index) {
    // Off before on matters when index is already the skin in use: the other order would leave it
    // at 1, with no skin in use.
    UseOrCancelSkin(usedSkinIndex, false);
    UseOrCancelSkin(index, true);
}

bool SkinsManager::IsSkinAllUnLock() const {
    for (int32_t s : skinsList)
        if (s == 0) return false;
    return true;
}

int32_t SkinsManager::RandomSkinIndex() {
    std::vector<int32_t> locked;
    for (int32_t k = 1; k <= 6; ++k)
        if (skinsList[k - 1] == 0) locked.push_back(k);
    // Returning here keeps the draw below from running on an empty range and indexing an empty
    // vector.
    if (locked.empty()) return usedSkinIndex;
    return locked[static_cast<size_t>(GetScene()->random.Range(0, static_cast<int>(locked.size())))];
}

void SkinsManager::PrintArray(const States& array) const {
    for (int32_t v : array) Log::Info(std::to_string(v));
}

// Config: the game's constants, every event code and the fixed counts.
#pragma once
#include <array>
#include <string_view>

// Holds compile-time constants only: the texts that identify events, a table of those texts, and
// some counts and a time. EventDispatcher finds listeners by the text and not by the constant, so
// two codes with equal text would share one handler list. The class is never instantiated; the
// values are read through its name.
class Config {
public:
    Config() = delete;

    // The views point at string literals, which live as long as the program, so a code can be kept
    // or passed on without a copy.
    static constexpr std::string_view InitUI_Code = "INIT_UI";
    static constexpr std::string_view InitSound_Code = "INIT_SOUND";
    static constexpr std::string_view InitVibrate_Code = "INIT_VIBRATE";
    // Also listed in allEventCodes, so removing it means taking it out there and lowering the
    // array size.
    static constexpr std::string_view SetLevelProgress_Code = "SET_LEVEL_PROGRESS";  // declared, unused
    static constexpr std::string_view SetLevelText_Code = "SET_LEVEL_TEXT";
    static constexpr std::string_view SetLevelScore_Code = "SET_LEVEL_SCORE";  // declared, unused
    static constexpr std::string_view SetGameFail_Code = "SET_GAME_FAIL";
    static constexpr std::string_view SetGameSucceed_Code = "SET_GAME_SUCCEED";
    static constexpr std::string_view SetTipsBtnHide_Code = "SET_TIPSBTN_HIDE";
    static constexpr std::string_view SetSliceCount_Code = "SET_SLICE_COUNT";
    static constexpr std::string_view SetRewardProgress_Code = "SET_REWARD_PROGRESS";
    static constexpr std::string_view SetUnlockedLevel_Code = "SET_UNLOCKED_LEVEL";
    // The text says STARTS where the name says Stars; anything that writes the text by hand must
    // match it exactly.
    static constexpr std::string_view SetStarsCount_Code = "SET_STARTS_COUNT";
    static constexpr std::string_view SetGoldCount_Code = "SET_GOLD_COUNT";
    static constexpr std::string_view SetUnlockGold_Code = "SET_UNLOCK_GOLD";
    static constexpr std::string_view SetSkinState_Code = "SET_SKIN_STATE";
    // The text is shorter than the name here and in the next code, so one cannot be derived from
    // the other.
    static constexpr std::string_view SetStarRewardSkinIndex_Code = "SET_STARSKIN_INDEX";
    static constexpr std::string_view SetStarRewardSkinProgress_Code = "SET_STARSKIN_PROGRESS";
    static constexpr std::string_view SetBg_Code = "SET_BG";
    static constexpr std::string_view SetKeyCount_Code = "SET_KEY_COUNT";
    static constexpr std::string_view SetBestReward_Code = "SET_BEST_REWARD";
    // A new code also needs an entry in allEventCodes and a larger size there. One entry too many
    // fails to compile, but a size raised without an entry leaves an empty view at the end.
    static constexpr std::string_view SetLotteryResult_Code = "SET_LOTTERY_RESULT";

    // Every code above, for diagnostics and checks.
    static constexpr std::array<std::string_view, 22> allEventCodes = {
        InitUI_Code,
        InitSound_Code,
        InitVibrate_Code,
        SetLevelProgress_Code,
        SetLevelText_Code,
        SetLevelScore_Code,
        SetGameFail_Code,
        SetGameSucceed_Code,
        SetTipsBtnHide_Code,
        SetSliceCount_Code,
        SetRewardProgress_Code,
        SetUnlockedLevel_Code,
        SetStarsCount_Code,
        SetGoldCount_Code,
        SetUnlockGold_Code,
        SetSkinState_Code,
        SetStarRewardSkinIndex_Code,
        SetStarRewardSkinProgress_Code,
        SetBg_Code,
        SetKeyCount_Code,
        SetBestReward_Code,
        SetLotteryResult_Code,
    };

    // The bound is inclusive and levels start at 1, so n % maxLevel + 1 gives the next level: 29
    // gives 30, and 30 gives 1.
    static constexpr int maxLevel = 30;  // levels 1..30, wrapping from 30 to 1
    static constexpr int allSkinsCount = 6;
    static constexpr int starRewardCount = 15;  // stars that fill the star-reward bar
    static constexpr int bgCount = 5;
    static constexpr int maxKeyCount = 3;             // keys that open a lottery
    static constexpr float planeShowAnimTime = 0.5f;  // panel show/hide time, seconds
};

// The sound and vibration switches: a 0.2 s slide, then the off mark, the saved value and, for
// sound, the music paused or restarted.
#include "UiGameFixture.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/GameObject.h"

namespace {
// Presses a switch in the settings card off and on again and checks the knob, the off mark, the
// saved value and the music on the frames around the end of each slide. Both switches go through
// one test body. The key names the stored setting, while the name serves as widget path, as test
// name and to pick the expectations that differ for sound.
struct Switch {
    const char* name;
    const char* key;
};
const Switch kSwitches[] = {{"sound", "isSound"}, {"vibrate", "isVibrate"}};
bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

class SettingsPanelTest : public UiGameFixture, public ::testing::WithParamInterface<Switch> {};

TEST_P(SettingsPanelTest, SwitchSlidesThenSavesAndBack) {
    const Switch& sw = GetParam();
    const std::string base = std::string("UI_Canvas/SettingPanel/content/") + sw.name;
    const int64_t off = kEntranceFrame + 80, on = off + 30;
    constexpr int64_t kSlide = 12;  // 0.2 s
    Tap(kEntranceFrame + 40, "UI_Canvas/EntrancePanel/eSettingBtn");
    Tap(off, base);
    Tap(on, base);
    Boot();
    auto knobX = [&] { return Obj(base + "/toggle")->transform.GetLocalPosition().x; };

    // Eleven of the slide's twelve frames have run here, so the knob is between its ends: -30 for
    // on, 30 for off.
    RunTo(off + kSlide - 1);
    EXPECT_GT(knobX(), -30);
    EXPECT_LT(knobX(), 30);
    EXPECT_FALSE(Obj(base + "/close")->GetActiveSelf());
    EXPECT_FALSE(store->HasKey(sw.key)) << "the setting changes when the slide ends";
    RunTo(off + kSlide);
    EXPECT_FLOAT_EQ(knobX(), 30);
    EXPECT_TRUE(Obj(base + "/close")->GetActiveSelf());
    // The default of -1 tells a value never saved from a saved 0.
    EXPECT_EQ(store->GetInt(sw.key, -1), 0);
    const bool sound = std::string(sw.name) == "sound";
    EXPECT_EQ(Has(Audio().GetPaused(), "BGM"), sound);

    RunTo(on + kSlide);
    EXPECT_FLOAT_EQ(knobX(), -30);
    EXPECT_FALSE(Obj(base + "/close")->GetActiveSelf());
    EXPECT_EQ(store->GetInt(sw.key, -1), 1);
    // Holds for both switches: vibration never paused the music, and sound has restarted it.
    EXPECT_TRUE(Has(Audio().GetSounding(), "BGM"));
    EXPECT_EQ(log.Count(sound ? "Sound按钮被点击" : "Vibrate按钮被点击"), 2u);
    // Switched off, the second press's click is not heard.
    EXPECT_EQ(SoundCount("Btn_OnClick"), sound ? 2u : 3u);
}

INSTANTIATE_TEST_SUITE_P(Switches, SettingsPanelTest, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// ui-gallery: plays the main scene headless past its loading screen, then shows each panel in turn
// over what it covers in the game (pop-ins over the entrance, the HUD over level 1, ...) and saves
// DIR/<Panel>.png at 1080 x 1920 and DIR/<Panel>_540.png at 540 x 960. Plays a sample of
// progress part-way through the game (levels, stars, gold, skins, keys, sound off) unless --prefs
// names a store, so every kind of widget state is seen. Last, frames in the middle of the
// animations: a star stamping (SucceedPanel_stamp), chests spinning open with coins in the air
// (LotteryPanel_coins, LotteryPanel_flight).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/app/App.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/Renderer.h"
#include "level/LevelManager.h"
#include "ui/UIEvent.h"

namespace {

struct Shot {
    const char* panel;
    std::vector<const char*> under;  // shown below it, bottom first
    bool level;                      // a level is built under the HUD
};

// The loading panel is taken while it plays, before these.
const Shot kShots[] = {
    {"EntrancePanel", {}, false},
    {"SettingPanel", {"EntrancePanel"}, false},
    {"LevelPanel", {"EntrancePanel"}, false},
    {"SkinPanel", {"EntrancePanel"}, false},
    {"PlayInterfacePanel", {}, true},
    {"SucceedPanel", {"PlayInterfacePanel"}, true},
    {"LotteryPanel", {"SucceedPanel"}, false},
    {"RewardBoxPanel", {"SucceedPanel"}, false},
};

void ShowOnly(engine::GameObject* canvas, const Shot& s) {
    for (size_t i = 0; i < canvas->GetChildCount(); ++i) {
        engine::GameObject* p = canvas->GetChild(i);
        bool on = p->GetName() == s.panel;
        for (const char* u : s.under) on = on || p->GetName() == u;
        p->transform.SetLocalScale({1, 1, 1});
        p->SetActive(on);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "gallery", prefs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--out" || a == "--prefs") && i + 1 < argc) {
            (a == "--out" ? out : prefs) = argv[++i];
        } else {
            std::fputs(a == "--help"
                           ? "usage: ui-gallery [--out DIR] [--prefs FILE]\n"
                             "Plays sample progress (or the store FILE) past the loading screen, then\n"
                             "saves DIR/<Panel>.png (1080x1920) and DIR/<Panel>_540.png (540x960)\n"
                             "for every interface panel.\n"
                           : ("ui-gallery: unknown option '" + a + "' (see --help)\n").c_str(),
                       a == "--help" ? stdout : stderr);
            return a == "--help" ? 0 : 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "ui-gallery: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }

    engine::AppOptions o;
    o.headless = true;
    o.windowWidth = 1080;
    o.windowHeight = 1920;
    GameSetup::RegisterComponents();
    engine::App app(o);
    std::unique_ptr<engine::PrefsStore> store;
    if (prefs.empty()) {
        store = std::make_unique<engine::MemoryPrefsStore>();
        store->SetInt("NowLevel", 12);
        store->SetInt("UnlockedLevel", 12);
        store->SetString("StarsList", "3,3,2,3,1,2,3,3,2,1,3,0");
        store->SetString("SkinsList", "1,2,0,1,0,0");
        store->SetInt("UnlockGold", 1500);
        store->SetInt("GoldCount", 2350);
        store->SetInt("NowKeyCount", 2);
        store->SetInt("NowBgIndex", 2);
        store->SetInt("isSound", 0);
    } else {
        store = engine::SqlitePrefsStore::OpenDefault(prefs);
    }
    if (!GameSetup::InstallServices(app, std::move(store)) || !app.LoadScene()) return 1;
    engine::Scene& scene = app.GetScene();
    auto small = engine::Renderer::CreateSoftware(540, 960);
    if (!small) return 1;
    int failed = 0;
    auto save = [&](const std::string& name) {
        std::string big = out + "/" + name + ".png", little = out + "/" + name + "_540.png";
        small->Render(scene);
        if (!app.GetDriver().SaveScreenshot(scene, big) || !small->SaveScreenshot(little)) {
            std::fprintf(stderr, "ui-gallery: cannot write %s\n", big.c_str());
            ++failed;
            return;
        }
        std::printf("%s\n%s\n", big.c_str(), little.c_str());
    };
    // The loading screen half-way through its fill; then past it, so no tween moves a panel.
    for (int f = 0; f < 120; ++f) app.StepFrame();
    save("LoadingPanel");
    for (int f = 120; f < 330; ++f) app.StepFrame();

    engine::GameObject* canvas = scene.Find("UI_Canvas");
    if (!canvas) {
        std::fputs("ui-gallery: no UI_Canvas in the main scene\n", stderr);
        return 1;
    }
    bool levelBuilt = false;
    for (const Shot& s : kShots) {
        if (s.level && !levelBuilt) {
            if (LevelManager* lm = LevelManager::GetInstance()) lm->CreateLevel(false);
            levelBuilt = true;
        }
        ShowOnly(canvas, s);
        app.StepFrame();
        save(s.panel);
    }

    // Mid-animation frames, played by the controller's own handlers.
    UIEvent* ui = scene.FindComponent<UIEvent>();
    engine::GameObject* stars = scene.Find("UI_Canvas/SucceedPanel/starContent");
    if (!ui || !stars || stars->GetChildCount() < 3) {
        std::fputs("ui-gallery: no controller or star row\n", stderr);
        return 1;
    }
    auto steps = [&](int n) {
        for (int f = 0; f < n; ++f) app.StepFrame();
    };
    ShowOnly(canvas, {"SucceedPanel", {"PlayInterfacePanel"}, true});
    ui->InitStarContent_Succ();
    ui->StarAnim(stars->GetChild(0));
    steps(30);
    ui->StarAnim(stars->GetChild(1));
    steps(30);
    ui->StarAnim(stars->GetChild(2));
    steps(7);  // the third star half-way down from its 1.6 scale
    save("SucceedPanel_stamp");

    ShowOnly(canvas, {"LotteryPanel", {}, false});
    ui->InitLotteryPanel();
    ui->LotteryAnim(0, 1, 3);    // a skin chest
    ui->LotteryAnim(2, 0, 280);  // a gold chest whose coins will be in the air
    steps(45);
    ui->LotteryAnim(4, 0, 150);
    steps(15);  // the middle chest half-turned, the first coins scattering
    save("LotteryPanel_coins");
    steps(30);  // it has opened in its cloud; the first burst flies home
    save("LotteryPanel_flight");
    return failed ? 1 : 0;
}

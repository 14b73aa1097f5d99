// BackgroundManager: the demo scene's animated sky. At its first frame it builds, under its own
// object, a day and a night sky, ten drifting day clouds, a sun, three star groups and three night
// clouds; every frame it places them by formula around the main camera and blends day into night.
// Templates are resource paths. The positions are local to the component's object, whose
// transform fits the sky to the view.
// JSON: {"type":"BackgroundManager","dayState":"day"|"night","dayCloudTemplates":["Sky/cloud1",...],
//        "dayTemplate":"Sky/sky_day","nightTemplate":"Sky/sky_night","sunTemplate":"Sky/sun",
//        "starsTemplate":"Sky/stars","nightCloudTemplate":"Sky/night_cloud"}
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

class BackgroundManager : public engine::ComponentT<BackgroundManager> {
public:
    static constexpr std::string_view kTypeName = "BackgroundManager";
    static constexpr int kDayClouds = 10, kStars = 3, kNightClouds = 3;

    enum class DayState { day = 0, night = 1 };

    // Settings.
    DayState dayState = DayState::day;
    std::vector<std::string> dayCloudTemplates;  // the first four are used
    std::string dayTemplate, nightTemplate;
    std::string sunTemplate, starsTemplate, nightCloudTemplate;

    // Built at the first frame (a layer whose template is missing stays empty).
    engine::NotCopied<std::array<engine::Weak<engine::GameObject>, kDayClouds>> dayClouds;
    engine::NotCopied<std::array<float, kDayClouds>> dayCloudSpeed;  // drift per frame
    engine::NotCopied<std::array<float, kDayClouds>> dayCloudPos;    // drift so far
    engine::NotCopied<std::array<engine::Weak<engine::GameObject>, kStars>> stars;
    engine::NotCopied<std::array<engine::Weak<engine::GameObject>, kNightClouds>> nightClouds;
    engine::NotCopied<engine::Weak<engine::GameObject>> sun;
    engine::NotCopied<float> nightState;  // 0 full day .. 1 full night
    engine::NotCopied<std::shared_ptr<engine::Material>> nightMaterial;

    // Set once the sky has built its layers; nullptr before that and after it is destroyed.
    static BackgroundManager* instance;
    static void SetDayState(DayState state);
    static DayState GetDayState();

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::GameObject* Copy(const std::string& templatePath, engine::GameObject* parent);
    engine::GameObject* CreateGroup(const char* name);
    void CreateSkybox();
    void CreateDayClouds();
    void CreateSun();
    void CreateStars();
    void CreateNightClouds();
};

// BackgroundManager: layer building at start, per-frame placement and the day/night blend.
#include "demo/BackgroundManager.h"

#include <cassert>
#include <cmath>

#include "base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

using engine::GameObject;
using engine::Vec3;

// Start builds the layers from templates and keeps weak references to them, and Update places them
// again every frame from formulas. One number, nightState, drives the blend: it eases towards the
// target set by dayState, and the heights, the sun and the night sky's opacity are computed from
// it. Other code switches the sky through the static functions, which act on the one registered
// instance. A layer object that was not created or has since gone is skipped.
BackgroundManager* BackgroundManager::instance = nullptr;

void BackgroundManager::SetDayState(DayState state) {
    assert(instance && "the sky is switched only after it has started");
    if (instance) instance->dayState = state;
}

BackgroundManager::DayState BackgroundManager::GetDayState() {
    assert(instance && "the sky is asked only after it has started");
    return instance ? instance->dayState : DayState::day;
}

void BackgroundManager::Load(const JsonValue& s, engine::LoadContext& context) {
    static constexpr const char* kDayStates[] = {"day", "night"};
    context.Fields(s, {engine::Field::Enum("dayState", kDayStates), engine::Field::Array("dayCloudTemplates"),
                       engine::Field::String("dayTemplate"), engine::Field::String("nightTemplate"),
                       engine::Field::String("sunTemplate"), engine::Field::String("starsTemplate"),
                       engine::Field::String("nightCloudTemplate")});
    // Accepts the name or the number: "night" or 1 means night, and another string or number means
    // day. A missing value leaves the current state.
    if (s["dayState"].IsString())
        dayState = s["dayState"].AsString() == "night" ? DayState::night : DayState::day;
    if (s["dayState"].IsNumber()) dayState = s["dayState"].AsInt() == 1 ? DayState::night : DayState::day;
    if (const JsonValue& list = s["dayCloudTemplates"]; list.IsArray()) {
        // The list from the settings replaces the old one; entries that are not strings are left
        // out, so later ones move up.
        dayCloudTemplates.clear();
        for (size_t i = 0; i < list.Size(); ++i)
            if (list[i].IsString()) dayCloudTemplates.push_back(list[i].AsString());
    }
    for (auto [key, field] :
         {std::pair{"dayTemplate", &dayTemplate}, std::pair{"nightTemplate", &nightTemplate},
          std::pair{"sunTemplate", &sunTemplate}, std::pair{"starsTemplate", &starsTemplate},
          std::pair{"nightCloudTemplate", &nightCloudTemplate}})
        if (s[key].IsString()) *field = s[key].AsString();
}

// Returns nullptr for an empty path, a missing resource service or an unknown template, so callers
// must check the result before using it.
GameObject* BackgroundManager::Copy(const std::string& path, GameObject* parent) {
    engine::Scene* scene = GetScene();
    auto* res = scene->GetService<engine::Resources>();
    const GameObject* tmpl = res && !path.empty() ? res->LoadTemplate(path) : nullptr;
    if (!tmpl) {
        Log::Error("sky: template '" + path + "' not found, its layer stays empty");
        return nullptr;
    }
    return scene->Instantiate(*tmpl, parent);
}

GameObject* BackgroundManager::CreateGroup(const char* name) {
    return GetScene()->CreateObject(name, GetGameObject());
}

void BackgroundManager::CreateSkybox() {
    GameObject* day = Copy(dayTemplate, GetGameObject());
    GameObject* night = Copy(nightTemplate, GetGameObject());
    GameObject* skybox = CreateGroup("Skybox");
    // The night copy's own material: tinting it must not touch the template or other copies.
    if (auto* sr = night ? night->GetComponent<engine::SpriteRenderer>() : nullptr)
        nightMaterial = sr->GetMaterial();
    if (day) day->SetParent(skybox, false);
    if (night) night->SetParent(skybox, false);
}

void BackgroundManager::CreateDayClouds() {
    GameObject* group = CreateGroup("Day Clouds");
    for (int i = 0; i < kDayClouds; ++i) {
        // Clouds share four templates in turn: clouds 0, 4 and 8 use the first. The speed drawn
        // for each is 0.01 to 0.04 units per frame.
        const size_t k = static_cast<size_t>(i % 4);
        (*dayCloudSpeed)[i] = GetScene()->random.Range(2.0f, 8.0f) / 200.0f;
        (*dayCloudPos)[i] = 0;
        // With two templates listed, clouds 2, 3, 6 and 7 get an empty path; Copy logs that and
        // their slots stay empty.
        GameObject* cloud =
            Copy(k < dayCloudTemplates.size() ? dayCloudTemplates[k] : std::string(), GetGameObject());
        if (!cloud) continue;
        cloud->transform.SetLocalScale({2, 2, 1});
        // Every other use of a template is turned over: clouds 0-3 and 8-9 are, 4-7 are not.
        if ((i / 4) % 2 == 0)
            cloud->transform.SetLocalRotation(cloud->transform.GetLocalRotation() *
                                              engine::Quat::Euler(0, 0, 180));
        cloud->SetParent(group, false);
        (*dayClouds)[i] = cloud;
    }
}

void BackgroundManager::CreateSun() {
    if (GameObject* s = Copy(sunTemplate, GetGameObject())) {
        s->transform.SetLocalPosition({-20, 7, 15});
        sun = s;
    }
}

void BackgroundManager::CreateStars() {
    GameObject* group = CreateGroup("Stars");
    for (auto& star : *stars) star = Copy(starsTemplate, group);
}

void BackgroundManager::CreateNightClouds() {
    GameObject* group = CreateGroup("NightClouds");
    for (auto& cloud : *nightClouds) cloud = Copy(nightCloudTemplate, group);
}

void BackgroundManager::Start() {
    nightState = 0;
    CreateSkybox();
    CreateDayClouds();
    CreateSun();
    CreateStars();
    CreateNightClouds();
    // Set last, so SetDayState and GetDayState reach the sky once its layers exist.
    instance = this;
}

void BackgroundManager::OnDestroy() {
    // A newer sky may have taken the pointer over; then it must stay.
    if (instance == this) instance = nullptr;
}

void BackgroundManager::Update() {
    engine::Scene* scene = GetScene();
    Vec2 cam{0, 0};
    if (auto* r = scene->GetService<engine::Renderer>()) cam = r->GetCamera().position;
    const float t = static_cast<float>(scene->time.realTime);
    const bool isDay = dayState == DayState::day;
    float& n = *nightState;

    // With camera and drift at 0, cloud 1 gets fmod(-4990, 100) = -90 and so x = -40. A cloud
    // drifting past 50 comes back at -50.
    for (int i = 0; i < kDayClouds; ++i) {
        // fmod keeps the sign of its first argument: the band is -50..50 until the drift passes 0.
        float x = std::fmod(10.0f * i - cam.x - 5000.0f + (*dayCloudPos)[i], 100.0f) + 50.0f;
        (*dayCloudPos)[i] += (*dayCloudSpeed)[i];
        // By day the clouds sit at 5 or 9, odd ones higher; at full night they are 40 units
        // further up, out of the way. This uses the blend of the previous frame, as it is advanced
        // below.
        float y = 40.0f * n + 5.0f - cam.y + 4.0f * static_cast<float>(i % 2);
        GameObject* cloud = (*dayClouds)[i].Get();
        if (!cloud) continue;
        cloud->transform.SetLocalPosition({x, y, cloud->transform.GetLocalPosition().z});
        // Clouds return at once by day, but at night they are hidden only after rising past 40, so
        // they leave by moving and not by vanishing.
        if (isDay)
            cloud->SetActive(true);
        else if (y > 40)
            cloud->SetActive(false);
    }

    // Closes 5% of the remaining distance per frame: from 0 towards night it goes 0.05, 0.0975 and
    // so on. The pace therefore depends on the frame rate.
    n = isDay ? 0.95f * n : 0.95f * n + 0.05f;
    // No material is held if the night copy or its sprite renderer is missing. The alpha runs from
    // 0 to 0.5.
    if (*nightMaterial) (*nightMaterial)->SetColor("_TintColor", {0.5f, 0.5f, 0.5f, 0.5f * n});

    // The sun slides from (-20, 7) by day to (15, 2) at full night.
    if (GameObject* s = sun->Get()) s->transform.SetLocalPosition({35.0f * n - 20.0f, 7.0f - 5.0f * n, 15});

    // Shared height of stars and night clouds: 47 by day, 7 at full night, less the camera's
    // height.
    const float high = 40.0f * (1.0f - n) - cam.y + 7.0f;
    for (int j = 0; j < kStars; ++j) {
        GameObject* star = (*stars)[j].Get();
        if (!star) continue;
        float x = std::fmod(30.0f * j - cam.x - 5000.0f - 0.25f * t, 100.0f) + 50.0f;
        star->transform.SetLocalPosition({x, high, 17});
        if (!isDay)
            star->SetActive(true);
        else if (high > 35)
            star->SetActive(false);
    }
    for (int j = 0; j < kNightClouds; ++j) {
        GameObject* cloud = (*nightClouds)[j].Get();
        if (!cloud) continue;
        float x = std::fmod(0.5f * t + 100.0f * j - cam.x - 500.0f, 300.0f) + 50.0f;
        cloud->transform.SetLocalPosition({x, high, cloud->transform.GetLocalPosition().z});
        if (!isDay)
            cloud->SetActive(true);
        else if (high > 25)
            cloud->SetActive(false);
    }
}

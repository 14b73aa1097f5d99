// The animated sky: its layers, the day/night blend, placement around the camera and the visibility
// rules, with the demo's own sky templates.
#include <gtest/gtest.h>

#include <cmath>

#include "base/Log.h"
#include "demo/BackgroundManager.h"
#include "demo/DemoComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using DayState = BackgroundManager::DayState;

// Drives the sky manager in a real scene with a small software renderer and reads the result from
// its layers. SetUp registers the component types and adds the services, Make attaches the
// manager, and Frames advances the scene. The layers appear only with the first frame, so the
// accessors for clouds, stars and tint need Make and at least one frame before them. The tests
// then follow the day/night blend value through tint, positions and visibility.
class Sky : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderComponents();
        RegisterDemoComponents();
        resources = scene.AddService(std::make_unique<engine::Resources>(engine::Resources::DefaultRoots()));
        renderer = scene.AddService(engine::Renderer::CreateSoftware(54, 96));
        renderer->SetLazy(true);
    }
    // Without templates the path fields keep their defaults, which is how the missing-template
    // test gets its empty layers.
    BackgroundManager* Make(bool withTemplates = true) {
        sky = scene.CreateObject("Sky")->AddComponent<BackgroundManager>();
        if (withTemplates) {
            sky->dayCloudTemplates = {"Sky/cloud1", "Sky/cloud2", "Sky/cloud3", "Sky/cloud4"};
            sky->dayTemplate = "Sky/sky_day";
            sky->nightTemplate = "Sky/sky_night";
            sky->sunTemplate = "Sky/sun";
            sky->starsTemplate = "Sky/stars";
            sky->nightCloudTemplate = "Sky/night_cloud";
        }
        return sky;
    }
    // Real time runs beside the frames, as the engine's clock does.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            scene.Frame(1.0f / 60.0f);
            // scene.Frame leaves real time alone, so it is advanced by hand. This happens after
            // the frame, so the first frame still sees the starting time.
            scene.time.realTime += 1.0 / 60.0;
        }
    }
    GameObject* Cloud(int i) const { return (*sky->dayClouds)[static_cast<size_t>(i)].Get(); }
    GameObject* Star(int j) const { return (*sky->stars)[static_cast<size_t>(j)].Get(); }
    GameObject* NightCloud(int j) const { return (*sky->nightClouds)[static_cast<size_t>(j)].Get(); }
    // The alpha of the night material, which runs from 0 by day to 0.5 at full night.
    float Tint() const { return (*sky->nightMaterial)->GetColor("_TintColor").a; }
    static void ExpectAt(const GameObject* o, Vec3 p, const char* what) {
        Vec3 q = o->transform.GetLocalPosition();
        EXPECT_NEAR(q.x, p.x, 1e-3f) << what;
        EXPECT_NEAR(q.y, p.y, 1e-3f) << what;
        EXPECT_NEAR(q.z, p.z, 1e-3f) << what;
    }

    engine::Scene scene;
    engine::Resources* resources = nullptr;
    engine::Renderer* renderer = nullptr;
    BackgroundManager* sky = nullptr;
};

TEST_F(Sky, BuildsItsLayersInOrderAtItsFirstFrame) {
    Make();
    EXPECT_EQ(BackgroundManager::instance, nullptr) << "set only once the layers exist";
    Frames(1);
    ASSERT_EQ(BackgroundManager::instance, sky);
    GameObject* root = sky->GetGameObject();
    ASSERT_EQ(root->GetChildCount(), 5u);
    EXPECT_EQ(root->GetChild(0)->GetName(), "Skybox");
    EXPECT_EQ(root->GetChild(1)->GetName(), "Day Clouds");
    EXPECT_EQ(root->GetChild(2), sky->sun->Get());
    EXPECT_EQ(root->GetChild(3)->GetName(), "Stars");
    EXPECT_EQ(root->GetChild(4)->GetName(), "NightClouds");
    EXPECT_EQ(root->GetChild(0)->GetChildCount(), 2u);
    EXPECT_EQ(root->GetChild(1)->GetChildCount(), 10u);
    EXPECT_EQ(root->GetChild(3)->GetChildCount(), 3u);
    EXPECT_EQ(root->GetChild(4)->GetChildCount(), 3u);

    // The night sky's material is its copy's own: the template stays untinted.
    GameObject* night = root->GetChild(0)->GetChild(1);
    EXPECT_EQ(night->GetComponent<engine::SpriteRenderer>()->GetMaterial(), *sky->nightMaterial);
    EXPECT_FALSE(
        resources->LoadTemplate("Sky/sky_night")->GetComponent<engine::SpriteRenderer>()->HasMaterial());

    const char* templates[] = {"cloud1", "cloud2", "cloud3", "cloud4"};
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(Cloud(i), nullptr);
        // Ten clouds cycle through four templates: cloud 4 is cloud1 again and cloud 9 is cloud2.
        EXPECT_EQ(Cloud(i)->GetName(), templates[i % 4]) << i;
        EXPECT_EQ(Cloud(i)->transform.GetLocalScale(), (Vec3{2, 2, 1})) << i;
        // The turn alternates by groups of four: clouds 0 to 3 and 8 to 9 are turned, 4 to 7 are
        // not.
        bool turned = i < 4 || i >= 8;
        EXPECT_NEAR(Cloud(i)->transform.GetLocalEulerAngles().z, turned ? 180.0f : 0.0f, 1e-3f) << i;
        // Only the range of the speed is fixed, not its value for a given cloud.
        float speed = (*sky->dayCloudSpeed)[static_cast<size_t>(i)];
        EXPECT_GE(speed, 0.01f) << i;
        EXPECT_LE(speed, 0.04f) << i;
    }
}

TEST_F(Sky, StayingInDayKeepsTheNightAwayAndHidden) {
    Make();
    Frames(30);
    EXPECT_EQ(*sky->nightState, 0.0f);
    EXPECT_EQ(Tint(), 0.0f);
    ExpectAt(sky->sun->Get(), {-20, 7, 15}, "sun");
    for (int j = 0; j < 3; ++j) {
        // With the camera at height 0, 47 is the resting height by day; at full night the stars
        // come down to 7.
        EXPECT_NEAR(Star(j)->transform.GetLocalPosition().y, 47, 1e-4f);
        EXPECT_NEAR(NightCloud(j)->transform.GetLocalPosition().y, 47, 1e-4f);
        EXPECT_FALSE(Star(j)->GetActiveSelf()) << j;
        EXPECT_FALSE(NightCloud(j)->GetActiveSelf()) << j;
        EXPECT_EQ(Star(j)->transform.GetLocalPosition().z, 17);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(Cloud(i)->GetActiveSelf()) << i;
        EXPECT_EQ(Cloud(i)->transform.GetLocalPosition().y, i % 2 ? 9.0f : 5.0f) << i;
        EXPECT_EQ(Cloud(i)->transform.GetLocalPosition().z, 10) << "the template's depth is kept";
    }
}

TEST_F(Sky, NightBlendsInFivePercentAFrame) {
    Make();
    Frames(1);
    BackgroundManager::SetDayState(DayState::night);
    EXPECT_EQ(BackgroundManager::GetDayState(), DayState::night);
    Frames(1);
    // Each frame covers 5% of the distance still left, so the first step from 0 towards 1 gives
    // 0.05, and the tint is half of that.
    EXPECT_FLOAT_EQ(*sky->nightState, 0.05f);
    EXPECT_FLOAT_EQ(Tint(), 0.025f);
    for (int j = 0; j < 3; ++j)
        EXPECT_TRUE(Star(j)->GetActiveSelf() && NightCloud(j)->GetActiveSelf()) << "at once";
    Frames(19);
    // Twenty night frames in all: 1 - 0.95^20 = 0.6415. The value nears 1 without a fixed last
    // step, hence the 200 further frames and the tolerance below.
    EXPECT_NEAR(*sky->nightState, 0.6415f, 1e-4f);
    ExpectAt(sky->sun->Get(), {35 * 0.6415f - 20, 7 - 5 * 0.6415f, 15}, "sinking sun");
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Cloud(i)->GetActiveSelf()) << "cloud " << i << " still below 40";
    Frames(200);
    EXPECT_NEAR(*sky->nightState, 1, 1e-4f);
    EXPECT_NEAR(Tint(), 0.5f, 1e-4f);
    ExpectAt(sky->sun->Get(), {15, 2, 15}, "set sun");
    // Passes the star's own x back in, so only height and depth are really checked.
    ExpectAt(Star(0), {Star(0)->transform.GetLocalPosition().x, 7, 17}, "star down");
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(Cloud(i)->GetActiveSelf()) << "cloud " << i << " risen out";
}

TEST_F(Sky, PlacementFollowsTheCameraRealTimeAndTheSignOfFmod) {
    Make();
    Frames(1);
    // The drift pushes fmod's argument (10 i - camX - 5000 + drift) past 0: the cloud jumps to 50..150.
    struct Case {
        float drift, x;
    } cases[] = {{4965, 45}, {4975, 55}, {5060, 140}};
    // fmod keeps the sign of its argument. For cloud 3 with the camera at 0, drift 4965 gives 30 -
    // 5000 + 4965 = -5 and so x = 45, while 4975 gives +5 and x = 55, and 5060 gives 90 and x =
    // 140.
    for (Case c : cases) {
        (*sky->dayCloudPos)[3] = c.drift;
        Frames(1);
        EXPECT_NEAR(Cloud(3)->transform.GetLocalPosition().x, c.x, 1e-2f) << "drift " << c.drift;
    }

    renderer->GetCamera().position = {3, 2};
    (*sky->dayCloudPos)[5] = 0;
    Frames(1);
    // 50 - 3 - 5000 = -4953, whose remainder is -53, so x is -3; the height is 5 - 2 + 4 = 7, the
    // 4 being the extra height of odd clouds.
    ExpectAt(Cloud(5), {fmodf(50 - 3 - 5000, 100) + 50, 5 - 2 + 4, 10}, "cloud 5 around the camera");
    EXPECT_NEAR(Star(1)->transform.GetLocalPosition().y, 45, 1e-4f);

    // Stars and night clouds move with real time, not with frames.
    scene.time.realTime = 40;
    scene.Frame(1.0f / 60.0f);
    Vec3 star = Star(1)->transform.GetLocalPosition(), cloud = NightCloud(1)->transform.GetLocalPosition();
    // The 10 is the stars' drift at real time 40: -4983 leaves -83, so x is -33. The night cloud
    // uses its own drift and a period of 300, where -383 also leaves -83.
    EXPECT_NEAR(star.x, fmodf(30 - 3 - 5000 - 10, 100) + 50, 1e-3f);
    EXPECT_NEAR(cloud.x, fmodf(20 + 100 - 3 - 500, 300) + 50, 1e-3f);
    // A second frame at the same real time must leave both exactly where they were.
    scene.Frame(1.0f / 60.0f);
    EXPECT_EQ(Star(1)->transform.GetLocalPosition().x, star.x);
    EXPECT_EQ(NightCloud(1)->transform.GetLocalPosition().x, cloud.x);
}

TEST_F(Sky, BackToDayShowsTheCloudsAtOnceAndHidesTheNightOnlyOutOfTheBand) {
    Make();
    Frames(1);
    BackgroundManager::SetDayState(DayState::night);
    Frames(120);
    for (int i = 0; i < 10; ++i) ASSERT_FALSE(Cloud(i)->GetActiveSelf());
    BackgroundManager::SetDayState(DayState::day);
    Frames(1);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Cloud(i)->GetActiveSelf()) << "cloud " << i;
    // Each night layer stays on while it is inside its band and goes off the frame it leaves it.
    bool starsGone = false, cloudsGone = false;
    for (int frame = 0; frame < 120; ++frame) {
        for (int j = 0; j < 3; ++j) {
            // Height and active flag are read after the same frame, so a layer that hid itself one
            // frame late would fail here.
            float ys = Star(j)->transform.GetLocalPosition().y,
                  yc = NightCloud(j)->transform.GetLocalPosition().y;
            EXPECT_EQ(Star(j)->GetActiveSelf(), ys <= 35) << "frame " << frame << " y " << ys;
            EXPECT_EQ(NightCloud(j)->GetActiveSelf(), yc <= 25) << "frame " << frame << " y " << yc;
        }
        if (!Star(0)->GetActiveSelf()) starsGone = true;
        if (!NightCloud(0)->GetActiveSelf()) cloudsGone = true;
        // Both flags are updated before this check. The night clouds' limit of 25 lies below the
        // stars' 35 and the layers move upwards, so the clouds are expected to go first.
        EXPECT_FALSE(starsGone && !cloudsGone) << "night clouds leave first";
        Frames(1);
    }
    EXPECT_TRUE(starsGone && cloudsGone);
}

TEST_F(Sky, MissingTemplatesLeaveTheirLayersEmpty) {
    Log::SetQuiet(true);
    LogCapture log;
    Make(false);
    Frames(3);
    BackgroundManager::SetDayState(DayState::night);
    Frames(3);
    Log::SetQuiet(false);
    EXPECT_EQ(BackgroundManager::instance, sky);
    // One message for each object that could not be made, 19 in all: two skies, ten clouds, the
    // sun, three stars and three night clouds. Six frames ran, so the count also shows that failed
    // loads are not repeated each frame.
    EXPECT_EQ(log.Count("sky: template"), 2u + 10u + 1u + 3u + 3u);
    // Three night frames give 1 - 0.95^3, about 0.143.
    EXPECT_GT(*sky->nightState, 0.1f) << "the blend runs without layers";
}

}  // namespace

// ScrollRect: clamped and elastic bounds, inertia after release, drags that cancel clicks, and
// the viewport clipping hits.
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFixture.h"

namespace engine {
namespace {

class Scroll : public UiFixture {
protected:
    // A 400 x 400 viewport; content 400 x 1000 hanging from the viewport's top (y = 200).
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* view = Node("View", nullptr, {0, 0}, {400, 400});
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        GameObject* content = Node("Content", view, {0, 200}, {400, 1000});
        content->GetComponent<RectTransform>()->pivot = {0.5f, 1};
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetContent(content->GetComponent<RectTransform>());
        MakeButton("Item", content, {0, -100}, {300, 100});    // visible at y = 100
        MakeButton("Hidden", content, {0, -700}, {300, 100});  // below the viewport
    }
    float ContentY() const { return scroll->GetContent()->GetTransform().GetLocalPosition().y; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    ScrollRect* scroll = nullptr;
};

TEST_F(Scroll, ClampedContentNeverLeavesItsBounds) {
    scroll->movementType = ScrollRect::Movement::Clamped;
    scroll->inertia = false;
    struct Case {
        const char* what;
        float dragBy;  // pointer moves up by this many px
        float expectedY;
    } cases[] = {
        {"past the bottom end", 2000, 800},
        {"inside the range", -300, 500},
        {"past the top end", -2000, 200},
    };
    for (const Case& c : cases) {
        Drag({0, 0}, {0, c.dragBy}, 10);
        Frames(120);
        EXPECT_NEAR(ContentY(), c.expectedY, 0.5f) << c.what;
        EXPECT_EQ(scroll->GetBoundsOffset(), (Vec2{0, 0})) << c.what;
    }
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 1.0f, 1e-3);  // at the top
}

TEST_F(Scroll, ElasticContentStretchesThenSpringsBack) {
    Down({0, 0});
    for (int i = 1; i <= 10; ++i) Move({0, -30.0f * i});  // pulls 300 px past the top
    float stretched = ContentY();
    EXPECT_LT(stretched, 200);
    EXPECT_GT(stretched, -100);  // resisted: less than the full 300
    Up({0, -300});
    Frames(90);
    EXPECT_NEAR(ContentY(), 200, 0.5f);
}

TEST_F(Scroll, ContentCoastsAfterAFlickAndStops) {
    Down({0, 0});
    for (int i = 1; i <= 4; ++i) Move({0, 40.0f * i});
    Up({0, 160});
    float atRelease = ContentY();
    Frame();
    EXPECT_GT(scroll->GetVelocity().y, 0);
    Frames(10);
    EXPECT_GT(ContentY(), atRelease + 5);
    Frames(600);
    EXPECT_EQ(scroll->GetVelocity().y, 0);
    EXPECT_LE(ContentY(), 800.5f);
    // No inertia: the content stops where it is let go.
    scroll->inertia = false;
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_NEAR(ContentY(), 500, 0.5f);
    Drag({0, 0}, {0, 100}, 4);
    float released = ContentY();
    Frames(30);
    EXPECT_NEAR(ContentY(), released, 0.01f);
}

TEST_F(Scroll, DragCancelsTheClickAndTheViewportClipsHits) {
    scroll->inertia = false;
    Tap({0, 100});
    EXPECT_EQ(clicks, std::vector<std::string>{"Item"});
    clicks.clear();
    Drag({0, 100}, {0, 160}, 3);  // 60 px: a drag, not a click
    EXPECT_TRUE(clicks.empty());
    EXPECT_NEAR(ContentY(), 260, 1.0f);
    // "Hidden" lies outside the viewport: tapping where it is drawn-but-clipped misses it.
    scroll->SetNormalizedPosition({0, 1});
    Tap({0, -500});
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
}  // namespace engine

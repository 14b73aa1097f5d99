// EventSystem: clicks reach the top-most widget, pass through click-through pictures, skip
// non-interactable buttons, and need release over the pressed widget.
#include "base/JsonValue.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFixture.h"

namespace engine {
namespace {

class Clicks : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // An overriding canvas first in the hierarchy, drawn above the root canvas's widgets.
        GameObject* top = Node("TopCanvas", nullptr, {0, 0}, {1080, 1920});
        auto* c = top->AddComponent<Canvas>();
        c->overrideSorting = true;
        c->SetSortingOrder(10);
        MakeButton("E", top, {0, -500}, {200, 200});
        MakeButton("A", nullptr, {0, 0}, {200, 200});
        MakeButton("B", nullptr, {100, 0}, {200, 200});  // later sibling, overlaps A's right half
        MakeButton("D", nullptr, {0, 500}, {200, 200});
        MakeButton("C", nullptr, {0, 500}, {200, 200})->SetInteractable(false);  // covers D
        MakeButton("F", nullptr, {0, -500}, {200, 200});                         // under E
        MakeButton("H", nullptr, {300, -800}, {200, 200});
        MakeImage("G", nullptr, {300, -800}, {200, 200});  // a plain picture over H
        GameObject* group = Node("Grouped", nullptr, {-300, 800}, {200, 200});
        group->AddComponent<CanvasGroup>()->interactable = false;
        MakeButton("I", group, {0, 0}, {200, 200});
        // The transparent black overlay over everything lets clicks through.
        overlay = MakeImage("Overlay", nullptr, {0, 0}, {1080, 1920});
        overlay->color = {0, 0, 0, 0.5f};
        overlay->raycastTarget = false;
    }
    Image* overlay = nullptr;
};

TEST_F(Clicks, ReachTheTopMostInteractableWidget) {
    struct Case {
        const char* what;
        Vec2 at;
        const char* clicked;  // "" for none
    } cases[] = {
        {"A alone", {-50, 0}, "A"},
        {"overlap: the later sibling", {50, 0}, "B"},
        {"B alone", {150, 0}, "B"},
        {"non-interactable button over D swallows the tap", {0, 500}, ""},
        {"overriding canvas drawn above", {0, -500}, "E"},
        {"plain picture over H blocks it", {300, -800}, ""},
        {"canvas group switched off", {-300, 800}, ""},
        {"nothing there", {-450, 300}, ""},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(c.at);
        std::vector<std::string> expected;
        if (*c.clicked) expected.push_back(c.clicked);
        EXPECT_EQ(clicks, expected) << c.what;
    }
}

TEST_F(Clicks, ARaycastOverlayBlocksEverythingBelow) {
    overlay->raycastTarget = true;
    Tap({-50, 0});
    Tap({0, -500});  // E is on a higher-sorted canvas, so it still gets it
    EXPECT_EQ(clicks, std::vector<std::string>{"E"});
    EXPECT_TRUE(events->IsPointerOverGameObject(scene, ToInput({-400, -300})));
}

TEST_F(Clicks, NeedReleaseOverThePressedWidget) {
    Down({-50, 0});
    Move({-400, 300});
    Up({-400, 300});
    Down({-50, 0});
    Up({150, 0});  // released over B: neither clicks
    EXPECT_TRUE(clicks.empty());
    // Down and up within one frame still click.
    input->QueuePointer(InputEvent::Type::Down, ToInput({-50, 0}));
    input->QueuePointer(InputEvent::Type::Up, ToInput({-50, 0}));
    Frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

TEST_F(Clicks, PressedLookAndCaptureFollowThePress) {
    auto* a = scene.Find("A")->GetComponent<Button>();
    Image* img = scene.Find("A")->GetComponent<Image>();
    Down({-50, 0});
    EXPECT_TRUE(a->IsPressed());
    EXPECT_EQ(img->GetStateTint(), a->pressedColor);
    EXPECT_TRUE(events->IsPointerCaptured());
    Up({-50, 0});
    EXPECT_FALSE(a->IsPressed());
    EXPECT_EQ(img->GetStateTint(), a->normalColor);
    EXPECT_FALSE(events->IsPointerCaptured());
    EXPECT_EQ(scene.Find("C")->GetComponent<Image>()->GetStateTint(), a->disabledColor);
    // A press on empty canvas is the world's, not the UI's.
    Down({-450, 300});
    EXPECT_FALSE(events->IsPointerCaptured());
    Up({-450, 300});
}

// Whether the latest press is the UI's: only an interactable widget takes it, and a release, even in the
// press's own frame, leaves the answer until the next press.
TEST_F(Clicks, APressOnAnInteractableWidgetIsTheUis) {
    const struct {
        const char* what;
        Vec2 at;
        bool onWidget;
    } cases[] = {
        {"button", {-50, 0}, true},
        {"non-interactable button", {0, 500}, false},
        {"plain picture", {300, -800}, false},
        {"canvas group switched off", {-300, 800}, false},
        {"nothing there", {-450, 300}, false},
    };
    for (const auto& c : cases) {
        input->QueuePointer(InputEvent::Type::Down, ToInput(c.at));
        input->QueuePointer(InputEvent::Type::Up, ToInput(c.at));
        Frame();
        EXPECT_EQ(events->IsPressOnWidget(), c.onWidget) << c.what;
        Move({-450, 300});
        EXPECT_EQ(events->IsPressOnWidget(), c.onWidget) << c.what << ", after a move";
    }
}

TEST_F(Clicks, ScaleTransitionShrinksWhilePressedAndRestores) {
    auto* a = scene.Find("A")->GetComponent<Button>();
    a->transition = Selectable::Transition::Scale;
    a->GetTransform().SetLocalScale({2, 2, 1});
    Down({-50, 0});
    EXPECT_FLOAT_EQ(a->GetTransform().GetLocalScale().x, 1.8f);
    Up({-50, 0});
    EXPECT_FLOAT_EQ(a->GetTransform().GetLocalScale().x, 2.0f);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

// The pressed face and the sunk content while held; back on release, keeping a face the game set
// meanwhile; the disabled face while not interactable.
TEST_F(Clicks, SpriteSwapShowsThePressedFaceAndSinksTheContent) {
    RegisterUiComponents();
    TextureCache& tc = TextureCache::Of(scene);
    for (const char* p : {"up", "down", "grey", "new"}) tc.Put(p, Texture::MakeSolid(4, 4, 1, 2, 3));
    auto json = ParseJson(R"({"type":"Button","transition":"SpriteSwap","pressedSprite":"down",
                              "disabledSprite":"grey","pressedOffset":[0,-12]})");
    Image* img = MakeImage("S", nullptr, {-300, -300}, {200, 200});
    img->SetSprite(tc.LoadSprite("up"));
    GameObject* label = Node("label", img->GetGameObject(), {0, 6}, {100, 50});
    auto b = ComponentRegistry::Instance().Create("Button");
    LoadContext ctx;
    b->Load(*json, ctx);
    auto* btn = static_cast<Button*>(img->GetGameObject()->AddComponent(std::move(b)));

    Down({-300, -300});
    EXPECT_EQ(img->GetSprite(), tc.LoadSprite("down"));
    EXPECT_FLOAT_EQ(label->transform.GetLocalPosition().y, -6);
    Up({-300, -300});
    EXPECT_EQ(img->GetSprite(), tc.LoadSprite("up"));
    EXPECT_FLOAT_EQ(label->transform.GetLocalPosition().y, 6);

    Down({-300, -300});
    img->SetSprite(tc.LoadSprite("new"));
    Up({-300, -300});
    EXPECT_EQ(img->GetSprite(), tc.LoadSprite("new")) << "a face set while pressed is kept";

    btn->SetInteractable(false);
    EXPECT_EQ(img->GetSprite(), tc.LoadSprite("grey"));
    EXPECT_EQ(img->GetStateTint(), Color::White());
    btn->SetInteractable(true);
    EXPECT_EQ(img->GetSprite(), tc.LoadSprite("new"));
}

TEST_F(Clicks, ListenersAddedFromDataCopiesStartEmpty) {
    RegisterUiComponents();
    auto* b = scene.Find("A")->GetComponent<Button>();
    auto copy = b->Clone();
    EXPECT_EQ(static_cast<Button*>(copy.get())->onClick.GetListenerCount(), 0u);
    EXPECT_EQ(b->onClick.GetListenerCount(), 1u);
}

}  // namespace
}  // namespace engine

// Scene lifecycle: start-up phases, deferred destruction, instantiate, find, activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Runs small scenes frame by frame and compares the order of the lifecycle calls. Probe components
// append each call to the list that gLog points to, and their hooks let a test act from within a
// callback, for example to create or destroy objects in the middle of a frame. The fixture owns
// both the list and the scene, and it sets gLog for the length of one test. Creation, activation
// and destruction requests take effect at different moments, so many tests check the log or the
// tree both before and after a Frame call.
std::vector<std::string>* gLog = nullptr;

// Records every lifecycle call as "name:Event".
class Probe : public ComponentT<Probe> {
public:
    static constexpr std::string_view kTypeName = "Probe";
    std::string label = "p";
    int setting = 0;
    // Starts afresh when the component is copied, whereas the plain members above keep their
    // values. The instantiate test relies on this difference.
    NotCopied<int> runtime;
    // Each hook runs after its call has been noted, so whatever the hook causes appears later in
    // the log. An unset hook is skipped.
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onDestroy;

    void Note(const char* what) {
        // The pointer is null outside a test. The fixture's scene is destroyed after TearDown, and
        // its probes still get their last calls then.
        if (gLog) gLog->push_back(label + ":" + what);
    }
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

class SceneTest : public ::testing::Test {
protected:
    // Declared before the scene and therefore destroyed after it.
    std::vector<std::string> log;
    Scene scene;
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }

    // Builds an object outside any scene, where its components get no calls yet. Setting the label
    // at this stage means that even Awake is noted under it.
    std::unique_ptr<GameObject> Detached(const std::string& name, const std::string& label) {
        auto o = std::make_unique<GameObject>(name);
        o->AddComponent<Probe>()->label = label;
        return o;
    }
    size_t Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
    // Gives the position of the first match, or -1 if the entry is missing.
    ptrdiff_t IndexOf(const std::string& entry) const {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : it - log.begin();
    }
};

TEST_F(SceneTest, AllCreationsComeBeforeAnyStart) {
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(Detached("a", "a"));
    roots.push_back(Detached("b", "b"));
    // a's Awake can already see b, which comes later in the batch.
    bool sawB = false;
    // The hook is set before the batch joins the scene, as Awake runs during AddRoots.
    roots[0]->GetComponent<Probe>()->onAwake = [&](Probe& p) { sawB = p.GetScene()->Find("b") != nullptr; };
    scene.AddRoots(std::move(roots));
    EXPECT_TRUE(sawB);
    // Each object gets Awake and OnEnable together before the next object's turn. Start is absent,
    // as it waits for the first frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    log.clear();
    scene.Frame(1 / 60.f);
    // Within a frame the phases run across all objects: all Starts, then all Updates, then all
    // LateUpdates.
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
                                             "b:LateUpdate"}));
}

TEST_F(SceneTest, ObjectMadeDuringUpdateStartsBeforeItsFirstUpdate) {
    auto* maker = scene.AddRoot(Detached("maker", "m"));
    int made = 0;
    maker->GetComponent<Probe>()->onUpdate = [&](Probe& p) {
        // The counter lets just the first Update create a child, so the second frame adds no other
        // probe labelled c.
        if (made++ == 0) p.GetScene()->CreateObject("child")->AddComponent<Probe>()->label = "c";
    };
    scene.Frame(1 / 60.f);
    EXPECT_EQ(Count("c:Update"), 0u) << "a component made during Update waits for the next frame";
    EXPECT_EQ(Count("c:LateUpdate"), 0u);
    scene.Frame(1 / 60.f);
    // IndexOf gives -1 for a missing entry, which would be smaller than any real position and let
    // the next check pass by mistake.
    ASSERT_GE(IndexOf("c:Start"), 0);
    EXPECT_LT(IndexOf("c:Start"), IndexOf("c:Update"));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* parent = scene.CreateObject("parent");
    for (int i = 0; i < 3; ++i)
        scene.CreateObject("kid" + std::to_string(i), parent)->AddComponent<Probe>()->label = "k";
    auto* killer = scene.AddRoot(Detached("killer", "x"));
    size_t countSeenAfterDestroy = 0;
    Weak<GameObject> kid0 = parent->GetChild(0);
    killer->GetComponent<Probe>()->onUpdate = [&](Probe& p) {
        // Walking by index works because nothing is removed yet. If child 0 left at once, child 1
        // would move to index 0, the loop would go on with index 1, and a child would be skipped.
        for (size_t i = 0; i < parent->GetChildCount(); ++i) p.GetScene()->Destroy(parent->GetChild(i));
        countSeenAfterDestroy = parent->GetChildCount();
    };
    scene.Frame(1 / 60.f);
    EXPECT_EQ(countSeenAfterDestroy, 3u) << "children stay in place until the frame ends";
    EXPECT_EQ(parent->GetChildCount(), 0u);
    EXPECT_FALSE(kid0) << "a weak handle lets go once the object is gone";
    EXPECT_EQ(Count("k:OnDestroy"), 3u);
    EXPECT_EQ(Count("k:OnDisable"), 3u);
}

TEST_F(SceneTest, DestroyFromOnDestroyFinishesInTheSameFrame) {
    GameObject* a = scene.AddRoot(Detached("a", "a"));
    GameObject* b = scene.AddRoot(Detached("b", "b"));
    // This destroys b while a is already being taken down, so the end of the frame has to go on
    // until no new requests are left.
    a->GetComponent<Probe>()->onDestroy = [&](Probe& p) { p.GetScene()->Destroy(b); };
    scene.Destroy(a);
    scene.Destroy(a);  // twice is harmless
    scene.Frame(1 / 60.f);
    EXPECT_EQ(scene.GetRootCount(), 0u);
    EXPECT_EQ(Count("b:OnDestroy"), 1u);
    // The second request for a neither repeats its callback nor disturbs the first.
    EXPECT_EQ(Count("a:OnDestroy"), 1u);
}

TEST_F(SceneTest, DestroyedComponentLeavesItsObject) {
    GameObject* a = scene.AddRoot(Detached("a", "a"));
    // This frame supplies the single Update counted at the end. The component must get no other
    // one once its destruction has been requested.
    scene.Frame(1 / 60.f);
    scene.Destroy(a->GetComponent<Probe>());
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr) << "a component awaiting destruction is not found";
    scene.Frame(1 / 60.f);
    EXPECT_TRUE(a->GetAllComponents().empty());
    EXPECT_EQ(Count("a:OnDestroy"), 1u);
    EXPECT_EQ(Count("a:Update"), 1u);
}

TEST_F(SceneTest, InstantiateCopiesSettingsButNeverState) {
    // The template stays outside the scene, so its own components are never woken.
    auto tmpl = Detached("tmpl", "t");
    auto* p = tmpl->GetComponent<Probe>();
    p->setting = 7;
    *p->runtime = 99;
    tmpl->SetTag("plank");
    tmpl->transform.SetLocalPosition({1, 2, 3});
    auto child = std::make_unique<GameObject>("child");
    child->AddComponent<Probe>()->label = "tc";
    tmpl->AdoptChild(std::move(child));

    GameObject* copy = scene.Instantiate(*tmpl);
    auto* cp = copy->GetComponent<Probe>();
    // Without this check the comparisons below could pass on the template itself.
    ASSERT_NE(cp, p);
    EXPECT_EQ(cp->setting, 7);
    EXPECT_EQ(*cp->runtime, 0) << "run-time fields start fresh in a copy";
    EXPECT_EQ(copy->GetTag(), "plank");
    EXPECT_EQ(copy->transform.GetLocalPosition(), (Vec3{1, 2, 3}));
    ASSERT_EQ(copy->GetChildCount(), 1u);
    EXPECT_NE(copy->GetChild(0), tmpl->GetChild(0));
    // The copied component must point to the copied child. A plain member copy would leave it
    // pointing to the child of the template.
    EXPECT_EQ(copy->GetChild(0)->GetComponent<Probe>()->GetGameObject(), copy->GetChild(0));

    cp->setting = 1;
    copy->SetName("changed");
    EXPECT_EQ(p->setting, 7);
    EXPECT_EQ(tmpl->GetName(), "tmpl");
    // The copy carries the label "t" as well, so a count of one means that the template did not
    // wake.
    EXPECT_EQ(Count("t:Awake"), 1u) << "only the copy lives in the scene";

    // Copying a live object copies its settings as they are now.
    GameObject* again = scene.Instantiate(*copy);
    // The value is 1, as set on the copy, and not the 7 of the template it came from.
    EXPECT_EQ(again->GetComponent<Probe>()->setting, 1);
}

TEST_F(SceneTest, FindByNameAndPath) {
    GameObject* root = scene.CreateObject("UI_Canvas");
    GameObject* panel = scene.CreateObject("LevelPanel", root);
    GameObject* view = scene.CreateObject("Scroll View", panel);
    GameObject* vp = scene.CreateObject("Viewport", view);
    GameObject* content = scene.CreateObject("Content", vp);
    // With the panel inactive, the lookups below also show that Find does not skip inactive
    // branches.
    panel->SetActive(false);
    struct Case {
        const char* query;
        GameObject* expect;
    };
    // A bare name is found at any depth, while a path has to start at a root and name each level.
    for (const Case& c : {Case{"Content", content}, Case{"UI_Canvas/LevelPanel", panel},
                          Case{"UI_Canvas/LevelPanel/Scroll View/Viewport/Content", content},
                          Case{"UI_Canvas/Nope", nullptr}, Case{"Missing", nullptr}}) {
        EXPECT_EQ(scene.Find(c.query), c.expect) << c.query;
    }
    EXPECT_EQ(panel->Find("Scroll View/Viewport/Content"), content);
    // Viewport lies between the two names, and a path does not leap over a level.
    EXPECT_EQ(panel->Find("Scroll View/Content"), nullptr);
    EXPECT_EQ(root->Find(""), root);
    // No frame runs after this, so the object still exists when the lookup has to miss it.
    scene.Destroy(content);
    EXPECT_EQ(scene.Find("Content"), nullptr) << "objects awaiting destruction are not found";
}

TEST_F(SceneTest, ActivationCallbacksFollowTheHierarchy) {
    GameObject* parent = scene.AddRoot(Detached("parent", "p"));
    GameObject* child = scene.CreateObject("child", parent);
    child->AddComponent<Probe>()->label = "c";
    GameObject* off = scene.CreateObject("off", parent);
    // Switched off before the probe is added, so the probe joins an object that is already
    // inactive.
    off->SetActive(false);
    off->AddComponent<Probe>()->label = "o";
    EXPECT_EQ(Count("o:Awake"), 0u) << "an inactive object's components sleep";
    scene.Frame(1 / 60.f);
    log.clear();

    parent->SetActive(false);
    // The parent comes before its child. The object "off" is missing because it was inactive
    // already and nothing changed for it.
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    log.clear();
    scene.Frame(1 / 60.f);
    EXPECT_TRUE(log.empty()) << "inactive objects get no Update";
    parent->SetActive(true);
    // Turning the parent on does not turn on "off", which is still inactive by its own flag.
    EXPECT_EQ(log, (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
    log.clear();

    off->SetActive(true);
    // Awake was put off until this first activation and is followed at once by OnEnable.
    EXPECT_EQ(log, (std::vector<std::string>{"o:Awake", "o:OnEnable"}));
    scene.Frame(1 / 60.f);
    EXPECT_EQ(Count("o:Start"), 1u);
    // The log was cleared after the first frame, so zero here means that switching the parent off
    // and on did not start it again.
    EXPECT_EQ(Count("p:Start"), 0u) << "Start runs once";

    auto* c = child->GetComponent<Probe>();
    log.clear();
    c->SetEnabled(false);
    c->SetEnabled(false);
    // The second call changes nothing and so gives no second callback.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
}

TEST_F(SceneTest, TeardownDestroysEverything) {
    // Uses a scene of its own, since the fixture's scene is destroyed only after the log has been
    // detached.
    auto s = std::make_unique<Scene>();
    s->AddRoot(Detached("a", "a"));
    s.reset();
    EXPECT_EQ(Count("a:OnDestroy"), 1u);
}

}  // namespace

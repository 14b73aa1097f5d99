// Canvas: hierarchy walk that draws and lists the UI in order.
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "base/JsonValue.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::optional<WorldRect> Intersect(const std::optional<WorldRect>& a, const WorldRect& b) {
    if (!a) return b;
    WorldRect r{{std::max(a->min.x, b.min.x), std::max(a->min.y, b.min.y)},
                {std::min(a->max.x, b.max.x), std::min(a->max.y, b.max.y)}};
    if (r.max.x < r.min.x) r.max.x = r.min.x;
    if (r.max.y < r.min.y) r.max.y = r.min.y;
    return r;
}

struct WalkState {
    DrawKey key;
    float alpha;
    bool blocks;
    bool interactable;
    std::optional<WorldRect> clip;
};

// Taking st by value keeps what one child changes away from its siblings. An inactive object drops
// its whole subtree.
void Walk(const GameObject* obj, const Canvas* root, WalkState st, std::vector<Canvas::Entry>& out) {
    if (!obj->GetActiveSelf() || obj->IsDestroyRequested()) return;
    if (auto* c = obj->GetComponent<Canvas>(); c && c != root && c->GetEnabled() && c->overrideSorting)
        st.key = c->GetDrawKey();
    for (auto* g : obj->GetComponents<CanvasGroup>()) {
        if (!g->GetEnabled()) continue;
        // Groups multiply, so 0.5 inside 0.5 draws at 0.25, while one false flag holds for
        // everything below.
        st.alpha *= g->alpha;
        st.blocks = st.blocks && g->blocksRaycasts;
        st.interactable = st.interactable && g->interactable;
    }
    if (auto* m = obj->GetComponent<RectMask2D>(); m && m->GetEnabled()) {
        if (auto* rt = obj->GetComponent<RectTransform>()) {
            Vec2 c[4];
            rt->GetWorldCorners(c);
            // Box around the four corners: a rotated mask clips to its upright bounding box, not
            // to its turned shape.
            WorldRect r{c[0], c[0]};
            for (Vec2 p : c) {
                r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
                r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
            }
            st.clip = Intersect(st.clip, r);
        }
    }
    for (const auto& comp : obj->GetAllComponents()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (g && g->GetEnabled() && !obj->IsDestroyRequested())
            out.push_back({g, st.key, st.alpha, st.blocks, st.interactable, st.clip});
    }
    // Children follow their parent's graphics in the list and so draw over them.
    for (size_t i = 0; i < obj->GetChildCount(); ++i) Walk(obj->GetChild(i), root, st, out);
}

}  // namespace

void Canvas::SetSortingLayerName(const std::string& n) {
    sortingLayerID = SortingLayers::IndexOf(n);
    // Read back from the ID so that name and ID agree.
    sortingLayerName = SortingLayers::NameOf(sortingLayerID);
}

Canvas* Canvas::GetParentCanvas() const {
    for (GameObject* p = GetGameObject() ? GetGameObject()->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}

Canvas* Canvas::FindSortingCanvas(const GameObject* obj) {
    Canvas* last = nullptr;
    for (const GameObject* o = obj; o; o = o->GetParent()) {
        if (auto* c = o->GetComponent<Canvas>()) {
            if (c->overrideSorting) return c;
            last = c;
        }
    }
    return last;
}

void Canvas::CollectGraphics(std::vector<Entry>& out) const {
    // Walk sees only each object's own active flag, so inactive ancestors are ruled out here.
    if (!GetGameObject() || !GetGameObject()->GetActiveInHierarchy()) return;
    Walk(GetGameObject(), this, {GetDrawKey(), 1.0f, true, true, std::nullopt}, out);
}

void Canvas::Load(const JsonValue& s, LoadContext& context) {
    static constexpr const char* kRenderModes[] = {"ScreenSpace", "WorldSpace"};
    context.Fields(s, SortingLayers::kFields);
    context.Fields(s, {Field::Bool("overrideSorting"), Field::Name("renderMode", kRenderModes)});
    if (s["sortingLayerName"].IsString()) SetSortingLayerName(s["sortingLayerName"].AsString());
    // Read after the name, so the ID wins when both are given.
    if (s["sortingLayerID"].IsNumber()) {
        sortingLayerID = SortingLayers::Clamp(s["sortingLayerID"].AsInt());
        sortingLayerName = SortingLayers::NameOf(sortingLayerID);
    }
    sortingOrder = s["sortingOrder"].AsInt(sortingOrder);
    overrideSorting = s["overrideSorting"].AsBool(overrideSorting);
    if (s["renderMode"].IsString()) screenSpace = s["renderMode"].AsString() != "WorldSpace";
}

void Canvas::Awake() {
    // Root only: a nested canvas inherits the scale, and setting it again would give 0.01 * 0.01.
    if (screenSpace && IsRootCanvas()) GetTransform().SetLocalScale({kPixelScale, kPixelScale, kPixelScale});
}

void Canvas::OnRender(Renderer& r) {
    // Nested canvases are already in their root's list and would be drawn twice.
    if (!IsRootCanvas()) return;
    if (screenSpace) {
        // A screen canvas follows the camera and keeps 100 px to the world unit.
        Vec2 c = r.GetCamera().position;
        Vec3 p = GetTransform().GetPosition();
        // Must come before CollectGraphics, which takes mask rects from world corners.
        if (p.x != c.x || p.y != c.y) GetTransform().SetPosition({c.x, c.y, p.z});
    }
    std::vector<Entry> entries;
    CollectGraphics(entries);
    for (const Entry& e : entries) {
        r.SetClip(e.clip);
        e.graphic->DrawUi(r, e.key, e.groupAlpha);
    }
    // Otherwise the last entry's clip would stay set for whatever draws next.
    r.SetClip(std::nullopt);
}

}  // namespace engine

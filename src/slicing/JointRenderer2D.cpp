// JointRenderer2D: joint line drawing.
#include "slicing/JointRenderer2D.h"

#include "base/JsonValue.h"
#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "slicing/Max2D.h"

using namespace engine;

// Draws a line from an object to the body its anchored joint is connected to. Load reads colour,
// width and smoothness, keeping the current value for a missing member. Start looks the joint up
// once, so one added later is not picked up, and OnRender works out both ends anew on each call.
void JointRenderer2D::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Color("color"), Field::Number("lineWidth"), Field::Bool("smooth")});
    if (s.Has("color")) color = Color::FromJson(s["color"], color);
    lineWidth = s["lineWidth"].AsFloat(lineWidth);
    smooth = s["smooth"].AsBool(smooth);
}

void JointRenderer2D::Start() {
    joint = Weak<AnchoredJoint2D>(GetGameObject()->GetComponent<AnchoredJoint2D>());
}

void JointRenderer2D::OnRender(Renderer& renderer) {
    AnchoredJoint2D* j = joint->Get();
    // Without a joint or a connected body the line has no second end, so nothing is drawn.
    if (!j || !j->GetConnectedBody()) return;
    Max2D::SetTarget(&renderer, GetScene());
    Max2D::SetLineWidth(lineWidth);
    Max2D::SetColor(color);
    Max2D::SetSmooth(smooth);
    Max2D::SetBorder(false);
    const Transform& t = GetGameObject()->transform;
    const Vec3 from = t.TransformPoint({0, 0, 0});
    const Vec3 to =
        j->GetConnectedBody()->GetGameObject()->transform.TransformPoint({j->anchor.x, j->anchor.y, 0});
    Max2D::DrawLinef(from.x, from.y, to.x, to.y, t.GetPosition().z + lineOffset);
}

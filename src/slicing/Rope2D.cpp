// Rope2D: node chain construction.
#include "slicing/Rope2D.h"

#include "base/JsonValue.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "geometry/Vector2f.h"
#include "slicing/JointRenderer2D.h"

using namespace engine;

// Reads the two end bodies by name, then lays the node chain between them in one pass at start.
// Start resolves the names, steps from the anchor towards the connected body creating a hinged
// node at each step, and closes the chain with a second hinge on the last node. Names left out of
// the settings keep their earlier value.
void Rope2D::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(
        s, {Field::SceneObject("anchorBody"), Field::SceneObject("connectedBody"), Field::Color("color")});
    anchorPath = s["anchorBody"].AsString(anchorPath);
    connectedPath = s["connectedBody"].AsString(connectedPath);
    if (s.Has("color")) color = Color::FromJson(s["color"], color);
}

void Rope2D::Start() {
    Scene* scene = GetScene();
    if (!scene) return;
    // A body set directly wins over a name from the settings.
    if (!anchorBody && !anchorPath.empty()) anchorBody = scene->Find(anchorPath);
    if (!connectedBody && !connectedPath.empty()) connectedBody = scene->Find(connectedPath);
    // With either end missing no chain is built at all.
    if (!anchorBody || !connectedBody) return;

    const Vec3 start = anchorBody->transform.GetPosition();
    Vector2f p(start.x, start.y);
    GameObject* prev = anchorBody.Get();
    int n = 1;
    auto target = [&] {
        Vec3 c = connectedBody->transform.GetPosition();
        return Vector2f(c.x, c.y);
    };
    // The distance is tested before each node is made. With bodies 2 apart, nodes land at 0, 0.5
    // and 1; at 1.5 the remaining 0.5 ends the loop, so the last hinge spans 1. The first node
    // sits on the anchor body itself.
    while (Vector2f::Distance(p, target()) > 0.5f) {
        const float theta = Vector2f::Atan2(target(), p);
        GameObject* node = scene->CreateObject("Rope " + std::to_string(n), GetGameObject());
        // Adding the hinge gives the node its body, which the next node's hinge holds.
        node->AddComponent<HingeJoint2D>()->SetConnectedBody(prev->GetComponent<Rigidbody2D>());
        node->transform.SetPosition({p.GetX(), p.GetY(), 0});
        node->AddComponent<JointRenderer2D>()->color = color;
        node->AddComponent<CircleCollider2D>()->radius = 0.25f;
        nodes->push_back(node);
        p.Push(theta, 0.5f);
        prev = node;
        ++n;
    }
    // Bodies 0.5 apart or closer get no nodes, and so are not joined.
    if (!nodes->empty())
        nodes->back()->AddComponent<HingeJoint2D>()->SetConnectedBody(
            connectedBody->GetComponent<Rigidbody2D>());
}

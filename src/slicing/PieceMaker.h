// PieceMaker: replaces a sliced object by one new object per piece polygon (world space). Each piece is a
// full copy of the object that keeps its motion and behaviour switches and gets the piece outline as its
// polygon collider; the object itself goes at the frame's end. The steps are public so each can be
// driven on its own.
#pragma once
#include <vector>

#include "base/Vec2.h"
#include "engine/scene/Quat.h"
#include "engine/scene/Vec3.h"
#include "geometry/Polygon.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
class Cleavix;

class PieceMaker {
public:
    using ObjectList = std::vector<engine::GameObject*>;

    // What every piece takes from the sliced object, read once before the first copy exists.
    struct SourceState {
        engine::Vec3 position;
        engine::Quat rotation;
        bool hasBody = false;
        Vec2 velocity;
        float angularVelocity = 0;
        std::vector<engine::Component*> behaviours;  // the object's and its children's
        bool hasSprite = false;
    };

    // source must sit in a scene.
    explicit PieceMaker(Cleavix& source) : source(source) {}

    // All the steps in order; answers the pieces (empty: vetoed or nothing to do). With gameHooks the
    // cut counts as the player's (lead start, slice budget, scissors).
    ObjectList Make(const PolygonList& polygons, bool gameHooks);

    // The veto handlers' verdict on these pieces (the last handler's answer counts).
    bool Allowed(const PolygonList& polygons) const;
    void RunGameHooks() const;
    SourceState Capture() const;
    // One piece, numbered n from 1, with every step below applied.
    engine::GameObject* MakePiece(const SourceState& state, const Polygon& polygon, int n) const;
    // The steps of one piece.
    static void CopyMotion(const SourceState& state, engine::GameObject& copy);
    static void CopyEnabled(const SourceState& state, engine::GameObject& copy);
    void CopyCounters(engine::GameObject& copy) const;
    void Place(const SourceState& state, engine::GameObject& copy, int n) const;
    // The drawing for a sprite source, then the source's simple collider replaced by the outline.
    void SwapCollider(const SourceState& state, engine::GameObject& copy, const Polygon& polygon) const;
    // The source goes; the result handlers see the pieces.
    void Finish(const ObjectList& pieces) const;

private:
    Cleavix& source;
};

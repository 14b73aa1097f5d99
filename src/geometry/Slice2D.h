// Slice2D: the result of slicing one object: crossing points, pieces, and the piece objects made from them.
#pragma once
#include <vector>

#include "geometry/Polygon.h"
#include "geometry/Vector2f.h"

namespace engine {
class GameObject;
}

class Slice2D {
public:
    PointList collisions;  // where the cut entered and left material, in cut order
    PolygonList polygons;  // the pieces; empty means nothing was cut
    // Filled by the sliceable object from polygons; not owned, valid for the frame of the slice.
    std::vector<engine::GameObject*> pieceObjects;

    static Slice2D Create() { return {}; }
    void AddCollision(Vector2fRef point) { collisions.push_back(std::move(point)); }
    void AddPolygon(PolygonRef polygon) { polygons.push_back(std::move(polygon)); }
    void AddPieceObject(engine::GameObject* object) { pieceObjects.push_back(object); }
    void AddPieceObjects(const std::vector<engine::GameObject*>& list) {
        pieceObjects.insert(pieceObjects.end(), list.begin(), list.end());
    }
    // Removes the first occurrence (identity); false when absent.
    bool RemovePolygon(const PolygonRef& polygon);

    // Applies one cut to every present piece; a piece that splits is replaced by its parts.
    template <class Cut>
    void SplitPieces(Cut&& cut) {
        const PolygonList snapshot = polygons;
        for (const PolygonRef& p : snapshot) {
            Slice2D r = cut(p);
            if (r.polygons.empty()) continue;
            polygons.insert(polygons.end(), r.polygons.begin(), r.polygons.end());
            RemovePolygon(p);
        }
    }
};

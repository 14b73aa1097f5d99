// SliceHelper: hole assignment with a bounds check first; a hole point outside a piece's bounds is outside
// the piece, so the full test only runs for holes that may lie inside.
#include "geometry/SliceHelper.h"

void AssignHoles(const PolygonList& pieces, const PolygonList& holes) {
    for (const PolygonRef& piece : pieces) {
        const Rect2f b = piece->GetBounds();
        for (const PolygonRef& hole : holes) {
            if (hole->Points().empty()) continue;
            const Vec2 p = hole->Points().front()->vector;
            if (p.x < b.x || p.y < b.y || p.x > b.x + b.width || p.y > b.y + b.height) continue;
            if (piece->PolyInPoly(*hole)) piece->AddHole(hole);
        }
    }
}

PolygonRef JoinHoles(const PolygonRef& polygon, const PolygonRef& holeA, const PolygonRef& holeB,
                     const PolygonRef& merged) {
    auto piece = Polygon::Make(polygon->pointsList);
    for (const PolygonRef& other : polygon->holesList)
        if (other != holeA && other != holeB) piece->AddHole(other);
    piece->AddHole(merged);
    return piece;
}

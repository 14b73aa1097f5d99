// StrokeCut: the cut of a polygon along an open polyline (a straight segment is one of two points), found
// from the crossings alone. Which side of a stroke segment each ring point lies on comes from the exact
// orientation test (a point on the line counts as left), the stroke pairs its crossings into chords through
// the material, and the pieces are traced round rings and chords, so no point is tested twice and no
// rounding decides where a piece goes.
#pragma once
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"

class StrokeCut {
public:
    // What a chord that leaves a hole and comes back into the same hole does.
    enum class SameHole {
        Cut,     // the material it closes off becomes a piece, the hole loses that stretch
        Skip,    // nothing: the chord is not cut
        Remove,  // the material it closes off joins the hole
    };
    enum class Outcome {
        Cut,       // result holds the pieces
        Whole,     // nothing was cut
        Crossing,  // chords cross themselves or each other: the caller decides
        Mismatch,  // the pieces do not add up to the polygon (logged)
    };
    // The polygon as measured while it was normalized (SliceHelper NormalizeForCut): its outline bounds
    // and its material area.
    struct Measures {
        Rect2f bounds;
        double area = 0;
    };
    // polygon must be normalized. Pieces share point objects with the polygon and the stroke; every chord
    // adds its points, stroke order, to result.collisions (only its ends when endsOnly).
    static Outcome Cut(const PolygonRef& polygon, const Measures& measures, const PointList& stroke,
                       SameHole sameHole, Slice2D& result, bool endsOnly);
};

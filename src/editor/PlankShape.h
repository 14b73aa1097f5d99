// PlankShape: the plank's outline and holes as the editor changes them, and the check that keeps
// them a shape the slicer can cut: a simple outline of three or more points, and simple holes
// that lie inside it without touching it or each other.
#pragma once
#include <string>
#include <vector>

#include "base/Vec2.h"

namespace editor {

using Ring = std::vector<Vec2d>;

// "" when paths[0] (the outline) and paths[1..] (holes) make a valid plank, else the reason.
std::string CheckPlankShape(const std::vector<Ring>& paths);

// Whether segments ab and cd meet (touching counts).
bool SegmentsMeet(Vec2d a, Vec2d b, Vec2d c, Vec2d d);
bool PointInRing(Vec2d p, const Ring& ring);

}  // namespace editor

// Vector2f: point moves and the two metric helpers.
#include "geometry/Vector2f.h"

#include <cmath>

// Moves a shared point in place, so each list holding that object sees the change, and measures
// point pairs in floats.
void Vector2f::Push(float rot, float distance) {
    vector.x += std::cos(rot) * distance;
    vector.y += std::sin(rot) * distance;
}

float Vector2f::Distance(const Vector2f& a, const Vector2f& b) {
    const float dx = a.vector.x - b.vector.x;
    const float dy = a.vector.y - b.vector.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Coincident points give 0, as atan2 accepts two zeros.
float Vector2f::Atan2(const Vector2f& a, const Vector2f& b) {
    return std::atan2(a.vector.y - b.vector.y, a.vector.x - b.vector.x);
}

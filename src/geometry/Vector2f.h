// Vector2f: the kit's shared, mutable point. Points are held through Vector2fRef and compared by
// identity (pointer), never by value: pieces share point objects with the polygon they came from.
#pragma once
#include <memory>
#include <vector>

#include "base/Vec2.h"

class Vector2f {
public:
    Vec2 vector;

    Vector2f(float x, float y) : vector{x, y} {}
    explicit Vector2f(Vec2 v) : vector(v) {}
    // Copies the values into a new point (the copy is a different point).
    Vector2f(const Vector2f& other) = default;
    Vector2f& operator=(const Vector2f&) = default;

    Vec2 Get() const { return vector; }
    float GetX() const { return vector.x; }
    float GetY() const { return vector.y; }

    void Set(float x, float y) { vector = {x, y}; }
    void Set(const Vector2f& point) { vector = point.vector; }
    // Moves the point by distance along rot (radians).
    void Push(float rot, float distance);
    void Inc(float x, float y) { vector.x += x, vector.y += y; }
    void Inc(const Vector2f& p) { Inc(p.vector.x, p.vector.y); }
    void Dec(float x, float y) { vector.x -= x, vector.y -= y; }
    void Dec(const Vector2f& p) { Dec(p.vector.x, p.vector.y); }

    static float Distance(const Vector2f& a, const Vector2f& b);
    // Direction from b to a, radians.
    static float Atan2(const Vector2f& a, const Vector2f& b);
};

using Vector2fRef = std::shared_ptr<Vector2f>;
using PointList = std::vector<Vector2fRef>;
using PointListRef = std::shared_ptr<PointList>;

inline Vector2fRef MakePoint(float x, float y) { return std::make_shared<Vector2f>(x, y); }
inline Vector2fRef MakePoint(Vec2 v) { return std::make_shared<Vector2f>(v); }
// A new point with the values of p.
inline Vector2fRef CopyPoint(const Vector2f& p) { return std::make_shared<Vector2f>(p); }

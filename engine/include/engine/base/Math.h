/*
 * Small float geometry types for positions, extents, boxes and 2D transforms. Vec2 and Size make
 * up Rect, whose edges are computed from origin and size on each call, and Affine maps Vec2
 * points, with products chaining transforms and the inverse mapping results back. The == operators
 * compare floats exactly; fuzzyEquals is the tolerant test for vectors.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bb {

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // The tolerance applies to each axis on its own, so with eps 1 an offset of (1, 1) passes
    // although its length is about 1.41.
    bool fuzzyEquals(Vec2 o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    // Points on the edges count as inside, so one on a border shared by two rectangles is in both.
    // A negative width or height puts max below min, and no point matches.
    bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Looks for a gap on either axis and negates the answer. The strict comparisons make
        // touching count: spans 0..10 and 10..20 intersect.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr Affine identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        // The translation of o goes through this transform's linear part, so order matters: scale
        // 2 times a move by 5 gives tx = 10, while the move times the scale gives tx = 5.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // False for a transform that squashes everything onto a line or a point (a scale of 0):
    // nothing is inside such a node.
    bool isInvertible() const { return a * d - b * c != 0; }
    // The identity when the transform is not invertible.
    Affine inverse() const {
        const float det = a * d - b * c;
        if (det == 0) return {};
        const float id = 1.0f / det;
        // With scale 2 and tx 10, det is 4 and the result has scale 0.5 and tx -5: x = 3 maps to
        // 16, and back to 8 - 5 = 3.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    bool isAxisAligned() const { return b == 0 && c == 0; }
};

// Bounding box of a rectangle under a transform.
Rect transformRect(const Rect& r, const Affine& t);

}  // namespace bb

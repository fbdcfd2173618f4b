/*
 * The out-of-line part of the vector, size and rectangle arithmetic. Lengths are computed in
 * double and narrowed at the end, and the angle functions build on the normalised copies.
 */
#include "engine/base/geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

float Vec2::length() const {
    return static_cast<float>(std::hypot(double(x), double(y)));
}

// The length is taken in double precision, so tiny vectors still normalise instead of dividing by zero.
void Vec2::normalize() {
    double length = std::hypot(double(x), double(y));
    if (length == 0.0) {
        *this = ZERO;
        // Returning here keeps the division below from producing NaN.
        return;
    }
    // A vector with an infinite or NaN component has no usable direction and is left unchanged.
    if (!std::isfinite(length)) return;
    x = static_cast<float>(x / length);
    y = static_cast<float>(y / length);
}

Vec2 Vec2::getNormalized() const {
    Vec2 result(*this);
    result.normalize();
    return result;
}

float Vec2::getAngle() const {
    return std::atan2(y, x);
}

float Vec2::getAngle(const Vec2& other) const {
    Vec2 a = getNormalized();
    Vec2 b = other.getNormalized();
    // Cross carries the sine and dot the cosine, so atan2 keeps the sign: from (1, 0) to (0, 1)
    // they are 1 and 0, giving +pi/2. A zero vector gives 0.
    return std::atan2(a.cross(b), a.dot(b));
}

float Vec2::angle(const Vec2& a, const Vec2& b) {
    float cosine = a.getNormalized().dot(b.getNormalized());
    // Rounding can push the cosine of parallel vectors just past 1, where acos returns NaN, hence
    // the clamp. A zero vector gives cosine 0 and so pi/2.
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

Vec2 Vec2::rotateByAngle(const Vec2& pivot, float radians) const {
    // Turns the offset from the pivot, then adds the pivot back: (2, 1) about (1, 1) by pi/2 has
    // offset (1, 0), which becomes (0, 1), giving (1, 2).
    return pivot + (*this - pivot).rotate(Vec2(std::cos(radians), std::sin(radians)));
}

// The tolerance is absolute: between values of 1 and above, neighbouring floats are at least
// FLT_EPSILON apart, so there this amounts to exact equality.
bool Vec2::equals(const Vec2& v) const {
    return std::fabs(x - v.x) < FLT_EPSILON && std::fabs(y - v.y) < FLT_EPSILON;
}

// Tests each axis separately and includes the limit: (0, 0) and (1, 1) match at variance 1
// although they lie about 1.41 apart.
bool Vec2::fuzzyEquals(const Vec2& v, float variance) const {
    return std::fabs(x - v.x) <= variance && std::fabs(y - v.y) <= variance;
}

float Vec3::length() const {
    // The squares of floats neither overflow nor underflow in double.
    return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z));
}

void Vec3::normalize() {
    double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z);
    if (length == 0.0) {
        *this = ZERO;
        return;
    }
    if (!std::isfinite(length)) return;
    x = static_cast<float>(x / length);
    y = static_cast<float>(y / length);
    z = static_cast<float>(z / length);
}

Vec3 Vec3::getNormalized() const {
    Vec3 result(*this);
    result.normalize();
    return result;
}

bool Size::equals(const Size& s) const {
    return std::fabs(width - s.width) < FLT_EPSILON && std::fabs(height - s.height) < FLT_EPSILON;
}

// With a negative width or height the minimum exceeds the maximum, so no point is inside.
bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

Rect Rect::unionWithRect(const Rect& other) const {
    // Both edges of both rectangles enter each minimum and maximum, so negative sizes come out as
    // a normal rectangle. An empty rectangle still counts by its position: ZERO joined with (5, 5,
    // 1, 1) gives (0, 0, 6, 6).
    float left = std::min({getMinX(), getMaxX(), other.getMinX(), other.getMaxX()});
    float right = std::max({getMinX(), getMaxX(), other.getMinX(), other.getMaxX()});
    float bottom = std::min({getMinY(), getMaxY(), other.getMinY(), other.getMaxY()});
    float top = std::max({getMinY(), getMaxY(), other.getMinY(), other.getMaxY()});
    return Rect(left, bottom, right - left, top - bottom);
}

bool Rect::equals(const Rect& r) const {
    return origin.equals(r.origin) && size.equals(r.size);
}

}  // namespace engine

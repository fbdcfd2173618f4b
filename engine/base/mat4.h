#pragma once

#include "engine/base/geometry.h"

namespace engine {

// A 4x4 transform in column-major order (m[12], m[13], m[14] hold the translation); points are columns,
// so a * b applies b first.
class Mat4 {
public:
    float m[16];

    static const Mat4 IDENTITY;
    static const Mat4 ZERO;

    Mat4() { setIdentity(); }
    // Sixteen values in column-major order.
    explicit Mat4(const float* values);

    static Mat4 createTranslation(float x, float y, float z);
    static Mat4 createTranslation(const Vec3& t) { return createTranslation(t.x, t.y, t.z); }
    static Mat4 createScale(float x, float y, float z);
    // Rotations by radians, counter-clockwise looking down the axis towards the origin.
    static Mat4 createRotationX(float radians);
    static Mat4 createRotationY(float radians);
    static Mat4 createRotationZ(float radians);

    void setIdentity();
    bool isIdentity() const;

    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other) { return *this = *this * other; }
    // this = this * other.
    void multiply(const Mat4& other) { *this *= other; }
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    float determinant() const;
    // Inverts in place; a singular matrix is left as it is and gives false.
    bool inverse();
    // The inverse, or the matrix itself when it has none.
    Mat4 getInversed() const;

    // Applies this * translation, this * scale, this * rotation (the new transform acts first).
    void translate(float x, float y, float z) { multiply(createTranslation(x, y, z)); }
    void scale(float x, float y, float z) { multiply(createScale(x, y, z)); }
    void rotateX(float radians) { multiply(createRotationX(radians)); }
    void rotateY(float radians) { multiply(createRotationY(radians)); }
    void rotateZ(float radians) { multiply(createRotationZ(radians)); }

    // A point (w = 1) through the transform.
    Vec3 transformPoint(const Vec3& point) const;
    Vec2 transformPoint(const Vec2& point) const;
    // The axis-aligned bounds of the rectangle's corners through the transform.
    Rect transformRect(const Rect& rect) const;
    // A direction (w = 0) through the transform: translation ignored.
    Vec3 transformVector(const Vec3& vector) const;
    Vec3 getTranslation() const { return Vec3(m[12], m[13], m[14]); }
};

}  // namespace engine

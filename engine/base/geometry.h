/*
 * Value types for 2D and 3D geometry: vectors, a size, and a rectangle built from a Vec2 and a
 * Size. Operators return new values and the compound forms assign that result back, so an operand
 * may be the object itself. Operator == compares floats exactly, while the equals methods allow a
 * small tolerance per component. None of the constructors or setters check their input, so
 * negative sizes and non-finite numbers are stored as given. The constants are declared in the
 * classes and defined after them, once each type is complete.
 */
#pragma once

namespace engine {

// A point or direction in the plane.
class Vec2 {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    static const Vec2 ZERO;
    static const Vec2 ONE;
    static const Vec2 UNIT_X;
    static const Vec2 UNIT_Y;
    // Each anchor holds 0, 0.5 or 1 per axis: left and bottom are 0, right and top are 1, in line
    // with Rect having its origin at the bottom left.
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;

    void set(float x_, float y_) {
        x = x_;
        y = y_;
    }
    // Exact test; -0.0 counts as zero, but a tiny remainder from earlier arithmetic does not.
    bool isZero() const { return x == 0.0f && y == 0.0f; }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    // The divisor is not checked: dividing by 0 gives infinities, or NaN for a zero component.
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    // The sum is complete before the assignment, so v may refer to this same vector.
    Vec2& operator+=(const Vec2& v) { return *this = *this + v; }
    Vec2& operator-=(const Vec2& v) { return *this = *this - v; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    Vec2& operator/=(float s) { return *this = *this / s; }
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }
    // Orders by x, then y, so points can key ordered containers.
    bool operator<(const Vec2& v) const { return x < v.x || (x == v.x && y < v.y); }

    float length() const;
    // Saves the square root, which suits comparing distances against a squared limit. The squares
    // are taken in float, so very large components overflow to infinity here although length()
    // still copes.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& v) const { return (*this - v).length(); }
    float distanceSquared(const Vec2& v) const { return (*this - v).lengthSquared(); }
    // Equals the product of both lengths and the cosine of the angle between them: 0 for
    // perpendicular vectors, negative when they point apart.
    float dot(const Vec2& v) const { return x * v.x + y * v.y; }
    // The z component of the 3D cross product. It is positive when v lies counter-clockwise from
    // this vector: (1, 0) with (0, 1) gives 1, and swapping the two gives -1.
    float cross(const Vec2& v) const { return x * v.y - y * v.x; }

    // Scales to unit length; a zero vector stays zero.
    void normalize();
    // Normalises a copy, so this vector keeps its length.
    Vec2 getNormalized() const;

    // atan2(y, x).
    float getAngle() const;
    // Signed angle in radians that turns this direction into other's (counter-clockwise positive).
    float getAngle(const Vec2& other) const;
    // Unsigned angle between two directions, 0..pi.
    static float angle(const Vec2& a, const Vec2& b);

    // This point turned counter-clockwise by radians about pivot.
    Vec2 rotateByAngle(const Vec2& pivot, float radians) const;
    // This vector turned by the direction cs = (cos a, sin a).
    Vec2 rotate(const Vec2& cs) const { return Vec2(x * cs.x - y * cs.y, x * cs.y + y * cs.x); }
    // Alpha is not clamped, so values outside 0..1 extrapolate along the line. From (0, 0) to (10,
    // 20), 0.25 gives (2.5, 5) and 1.5 gives (15, 30).
    Vec2 lerp(const Vec2& target, float alpha) const { return *this * (1.0f - alpha) + target * alpha; }

    bool equals(const Vec2& v) const;
    bool fuzzyEquals(const Vec2& v, float variance) const;
};

// Lets the scalar stand on the left, which a member operator cannot do.
inline Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

// Inline gives all translation units one shared definition, and constexpr sets the value before
// any dynamic initialisation, so static initialisers elsewhere can rely on these constants.
inline constexpr Vec2 Vec2::ZERO{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ONE{1.0f, 1.0f};
inline constexpr Vec2 Vec2::UNIT_X{1.0f, 0.0f};
inline constexpr Vec2 Vec2::UNIT_Y{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline constexpr Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

// A point or direction in space.
class Vec3 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static const Vec3 ZERO;
    static const Vec3 ONE;

    Vec3 operator+(const Vec3& v) const { return Vec3(x + v.x, y + v.y, z + v.z); }
    Vec3 operator-(const Vec3& v) const { return Vec3(x - v.x, y - v.y, z - v.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& v) { return *this = *this + v; }
    Vec3& operator-=(const Vec3& v) { return *this = *this - v; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }

    // Squares in double, unlike lengthSquared(), which stays in float and can overflow sooner.
    float length() const;
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const Vec3& v) const { return (*this - v).length(); }
    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    // Perpendicular to both operands by the right-hand rule: (1, 0, 0) with (0, 1, 0) gives (0, 0,
    // 1). Swapping the operands flips the sign, and parallel vectors give zero.
    Vec3 cross(const Vec3& v) const { return Vec3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x); }
    // Scales to unit length; a zero vector stays zero.
    void normalize();
    Vec3 getNormalized() const;
};

inline constexpr Vec3 Vec3::ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::ONE{1.0f, 1.0f, 1.0f};

// A width and a height.
class Size {
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float width_, float height_) : width(width_), height(height_) {}
    // Explicit, while the conversion from Size to Vec2 below is implicit, so a point does not turn
    // into a size unnoticed.
    explicit constexpr Size(const Vec2& v) : width(v.x), height(v.y) {}

    static const Size ZERO;

    void setSize(float width_, float height_) {
        width = width_;
        height = height_;
    }
    // Allows a Size wherever a Vec2 is expected: adding a Size to a Vec2 compiles and gives a
    // Vec2.
    operator Vec2() const { return Vec2(width, height); }

    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }

    // Compares width and height with the same absolute tolerance as Vec2::equals.
    bool equals(const Size& s) const;
};

inline constexpr Size Size::ZERO{0.0f, 0.0f};

// An axis-aligned rectangle: origin at its bottom-left corner and a size.
class Rect {
public:
    // The far edges are derived from origin and size on each call, so changing the origin moves
    // the whole rectangle.
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(const Vec2& origin_, const Size& size_) : origin(origin_), size(size_) {}

    static const Rect ZERO;

    void setRect(float x, float y, float width, float height) {
        origin.set(x, y);
        size.setSize(width, height);
    }

    // Returns the origin edge without sorting, so it is the smaller edge only while the width is
    // not negative: x 10 with width -4 gives a minimum of 10 and a maximum of 6.
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Points on the edges count as inside.
    bool containsPoint(const Vec2& point) const;
    // Rectangles whose edges only touch count as intersecting.
    bool intersectsRect(const Rect& other) const;
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& other) const;

    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
    bool operator!=(const Rect& r) const { return !(*this == r); }
    // Applies the tolerance to the origin and size, not to the far edges computed from them.
    bool equals(const Rect& r) const;
};

inline constexpr Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine

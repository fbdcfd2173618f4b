/*
 * Implements 4x4 matrix construction, multiplication, inversion and the mapping of points,
 * directions and rectangles. The element at a given row and column sits at m[column * 4 + row]
 * throughout. The inverse and the determinant share one cofactor helper, and the rotations share
 * one plane helper.
 */
#include "engine/base/mat4.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Plain constant data, ready before any dynamic initialisation, so a Mat4 built by a static
// initialiser in another source file still starts as the identity.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const float kZero[16] = {};

// A rotation in the plane of axes a and b, turning a towards b.
Mat4 planeRotation(int a, int b, float radians) {
    // Starts as the identity, so the axes outside the plane stay fixed. Column a becomes the image
    // of axis a: for a = 0, b = 1 and pi/2, c is about 0 and s is 1, so (1, 0) goes to (0, 1).
    Mat4 result;
    float c = std::cos(radians), s = std::sin(radians);
    result.m[a * 4 + a] = c;
    result.m[a * 4 + b] = s;
    result.m[b * 4 + a] = -s;
    result.m[b * 4 + b] = c;
    return result;
}

}  // namespace

const Mat4 Mat4::IDENTITY(kIdentity);
const Mat4 Mat4::ZERO(kZero);

Mat4::Mat4(const float* values) {
    std::memcpy(m, values, sizeof(m));
}

Mat4 Mat4::createTranslation(float x, float y, float z) {
    Mat4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Mat4 Mat4::createScale(float x, float y, float z) {
    Mat4 result;
    result.m[0] = x;
    result.m[5] = y;
    result.m[10] = z;
    return result;
}

Mat4 Mat4::createRotationX(float radians) {
    return planeRotation(1, 2, radians);
}

Mat4 Mat4::createRotationY(float radians) {
    // The order is z then x, not x then z: turning z towards x is the counter-clockwise direction
    // about y, and swapping the two would reverse the rotation.
    return planeRotation(2, 0, radians);
}

Mat4 Mat4::createRotationZ(float radians) {
    return planeRotation(0, 1, radians);
}

void Mat4::setIdentity() {
    std::memcpy(m, kIdentity, sizeof(m));
}

// Compares bytes, so there is no tolerance, and an entry of -0.0 counts as different although
// operator== accepts it.
bool Mat4::isIdentity() const {
    return std::memcmp(m, kIdentity, sizeof(m)) == 0;
}

Mat4 Mat4::operator*(const Mat4& other) const {
    // Written to a separate matrix because both operands are read throughout; this also lets a
    // matrix be multiplied by itself.
    Mat4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            // Row of this matrix times column of other.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[column * 4 + k];
            result.m[column * 4 + row] = sum;
        }
    }
    return result;
}

bool Mat4::operator==(const Mat4& other) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != other.m[i]) return false;
    }
    return true;
}

namespace {

// The adjugate (transposed cofactors) of a column-major 4x4 matrix, by 2x2 sub-determinants.
void adjugate(const float* a, float* out, float* det) {
    // The s values are the 2x2 determinants of rows 0 and 1, the c values those of rows 2 and 3,
    // each over a pair of columns. Every s pairs with the c over the two remaining columns: s0
    // uses columns 0 and 1, c5 columns 2 and 3. Sharing them avoids working out each 3x3 cofactor
    // from scratch.
    float s0 = a[0] * a[5] - a[4] * a[1];
    float s1 = a[0] * a[9] - a[8] * a[1];
    float s2 = a[0] * a[13] - a[12] * a[1];
    float s3 = a[4] * a[9] - a[8] * a[5];
    float s4 = a[4] * a[13] - a[12] * a[5];
    float s5 = a[8] * a[13] - a[12] * a[9];
    float c5 = a[10] * a[15] - a[14] * a[11];
    float c4 = a[6] * a[15] - a[14] * a[7];
    float c3 = a[6] * a[11] - a[10] * a[7];
    float c2 = a[2] * a[15] - a[14] * a[3];
    float c1 = a[2] * a[11] - a[10] * a[3];
    float c0 = a[2] * a[7] - a[6] * a[3];
    *det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A null out means that only the determinant is wanted.
    if (!out) return;
    out[0] = a[5] * c5 - a[9] * c4 + a[13] * c3;
    out[1] = -a[1] * c5 + a[9] * c2 - a[13] * c1;
    out[2] = a[1] * c4 - a[5] * c2 + a[13] * c0;
    out[3] = -a[1] * c3 + a[5] * c1 - a[9] * c0;
    out[4] = -a[4] * c5 + a[8] * c4 - a[12] * c3;
    out[5] = a[0] * c5 - a[8] * c2 + a[12] * c1;
    out[6] = -a[0] * c4 + a[4] * c2 - a[12] * c0;
    out[7] = a[0] * c3 - a[4] * c1 + a[8] * c0;
    out[8] = a[7] * s5 - a[11] * s4 + a[15] * s3;
    out[9] = -a[3] * s5 + a[11] * s2 - a[15] * s1;
    out[10] = a[3] * s4 - a[7] * s2 + a[15] * s0;
    out[11] = -a[3] * s3 + a[7] * s1 - a[11] * s0;
    out[12] = -a[6] * s5 + a[10] * s4 - a[14] * s3;
    out[13] = a[2] * s5 - a[10] * s2 + a[14] * s1;
    out[14] = -a[2] * s4 + a[6] * s2 - a[14] * s0;
    out[15] = a[2] * s3 - a[6] * s1 + a[10] * s0;
}

}  // namespace

float Mat4::determinant() const {
    float det = 0.0f;
    adjugate(m, nullptr, &det);
    return det;
}

bool Mat4::inverse() {
    // The adjugate goes into a separate array, so m is untouched until the determinant has been
    // accepted.
    float adj[16];
    float det = 0.0f;
    adjugate(m, adj, &det);
    // The test is for exactly zero, so a nearly singular matrix is still inverted and may give
    // huge entries. A determinant that overflowed or is NaN is refused as well.
    if (det == 0.0f || !std::isfinite(det)) return false;
    // Scaling by 2 on three axes has determinant 8 and adjugate diagonal 4, 4, 4, 8, which gives
    // 0.5, 0.5, 0.5, 1.
    for (int i = 0; i < 16; ++i) m[i] = adj[i] / det;
    return true;
}

Mat4 Mat4::getInversed() const {
    Mat4 result(*this);
    // The result is ignored on purpose of the contract: on failure the copy is unchanged and is
    // returned as it is.
    result.inverse();
    return result;
}

// The bottom row is not read and there is no division by w, so this suits affine transforms, not
// perspective ones.
Vec3 Mat4::transformPoint(const Vec3& p) const {
    return Vec3(m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]);
}

// Places the point at z = 0 and drops the resulting z.
Vec2 Mat4::transformPoint(const Vec2& p) const {
    Vec3 result = transformPoint(Vec3(p.x, p.y, 0.0f));
    return Vec2(result.x, result.y);
}

Rect Mat4::transformRect(const Rect& rect) const {
    // All four corners are needed, since rotation can make any of them the extreme. A 2 by 1
    // rectangle at the origin turned by pi/2 has corners (0, 0), (0, 2), (-1, 0) and (-1, 2), so
    // its bounds start at (-1, 0) and measure 1 by 2.
    Vec2 corners[4] = {transformPoint(Vec2(rect.getMinX(), rect.getMinY())),
                       transformPoint(Vec2(rect.getMaxX(), rect.getMinY())),
                       transformPoint(Vec2(rect.getMinX(), rect.getMaxY())),
                       transformPoint(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Scale stays in the result, so a unit vector need not come out with unit length.
Vec3 Mat4::transformVector(const Vec3& v) const {
    return Vec3(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

}  // namespace engine

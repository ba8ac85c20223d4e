#include "engine/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace engine {
namespace {

// Sine and cosine of a clockwise angle, exact at multiples of 90 degrees so that a node turned a
// quarter keeps whole-number corners.
void sinCos(float degrees, float& sine, float& cosine) {
    const float quarters = degrees / 90.0f;  // exact whole number for every multiple of 90
    const float whole = std::nearbyint(quarters);
    if (std::isfinite(whole) && quarters == whole) {
        static constexpr float kSin[] = {0, 1, 0, -1};
        // fmod is exact, and unlike a conversion to an integer it has no range to overflow.
        const auto quarter = static_cast<std::size_t>(std::fmod(std::fmod(whole, 4.0f) + 4.0f, 4.0f));
        sine = kSin[quarter];
        cosine = kSin[(quarter + 1) % 4];
        return;
    }
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    sine = static_cast<float>(std::sin(radians));
    cosine = static_cast<float>(std::cos(radians));
}

}  // namespace

Affine Affine::translation(float x, float y) {
    return {1, 0, 0, 1, x, y};
}

Affine Affine::scale(float sx, float sy) {
    return {sx, 0, 0, sy, 0, 0};
}

Affine Affine::rotation(float degreesClockwise) {
    float sine = 0, cosine = 1;
    sinCos(degreesClockwise, sine, cosine);
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    return {cosine, -sine, sine, cosine, 0, 0};
}

Affine Affine::operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    // A node scaled to zero has no inverse; identity keeps callers away from infinities.
    if (det == 0) return identity();
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect transformRect(const Rect& r, const Affine& t) {
    const Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                       t.apply({r.maxX(), r.maxY()}), t.apply({r.minX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine

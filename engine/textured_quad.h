// Internal helpers for nodes that draw images: one quad from a rectangle of the node's content space.
#pragma once

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace engine {

// The node's tint with the opacity it is displayed at.
inline Color4 tint(Color3 color, std::uint8_t opacity) {
    return {color.r, color.g, color.b, opacity};
}

// `local` (content space, y up) through `world`, showing the slot's rectangle of the texture
// (u0, v0 at the image's top-left corner, so the rectangle's bottom edge takes v1).
inline Quad texturedQuad(const Affine& world, const Rect& local, const TextureSlot& slot, Color4 color) {
    Quad quad;
    quad.texture = slot.id;
    quad.corner[0] = world.apply({local.minX(), local.minY()});
    quad.corner[1] = world.apply({local.maxX(), local.minY()});
    quad.corner[2] = world.apply({local.maxX(), local.maxY()});
    quad.corner[3] = world.apply({local.minX(), local.maxY()});
    quad.uv[0] = {slot.u0, slot.v1};
    quad.uv[1] = {slot.u1, slot.v1};
    quad.uv[2] = {slot.u1, slot.v0};
    quad.uv[3] = {slot.u0, slot.v0};
    quad.color = color;
    return quad;
}

}  // namespace engine

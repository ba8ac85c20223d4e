/*
 * Keeps the scale and visible design area that map frame pixels to design points; both setters end
 * in recompute, so they may be called in either order.
 */
#include "engine/view.h"

#include "engine/log.h"

namespace engine {

void View::setFrameSize(Size pixels) {
    frame_ = pixels;
    recompute();
}

void View::setDesignResolution(Size points, ResolutionPolicy policy) {
    if (points.width <= 0 || points.height <= 0) {
        log("setDesignResolution: %g x %g is no size; ignored", points.width, points.height);
        return;
    }
    requestedDesign_ = points;
    policy_ = policy;
    designSet_ = true;
    recompute();
}

// One scale for both axes, so nothing is stretched: the fixed side fills the frame exactly and
// the other follows the device's shape.
void View::recompute() {
    // Until both sizes are usable the scale stays 1, so pixelsToDesign does not divide by zero.
    if (!designSet_ || frame_.width <= 0 || frame_.height <= 0) {
        scaleX_ = scaleY_ = 1;
        design_ = frame_;
        return;
    }
    // With FixedWidth, a 1000 x 500 frame and a requested 400 x 300 give scale 2.5 and a design of
    // 400 x 200.
    const float scale = policy_ == ResolutionPolicy::FixedWidth ? frame_.width / requestedDesign_.width
                                                                : frame_.height / requestedDesign_.height;
    scaleX_ = scaleY_ = scale;
    design_ = policy_ == ResolutionPolicy::FixedWidth ? Size(requestedDesign_.width, frame_.height / scale)
                                                      : Size(frame_.width / scale, requestedDesign_.height);
}

Vec2 View::pixelsToDesign(Vec2 pixels) const {
    // Flips y: pixel y 0 becomes the design's top edge.
    return {pixels.x / scaleX_, (frame_.height - pixels.y) / scaleY_};
}

Affine View::designToPixels() const {
    return Affine::scale(scaleX_, scaleY_);
}

}  // namespace engine

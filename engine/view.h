// The view: the device framebuffer in pixels and the design resolution in points. With the
// fixed-width policy the design width fills the screen and the visible height follows the device's
// shape; fixed-height does the same the other way. The visible area starts at (0, 0).
#pragma once

#include <string>

#include "engine/geometry.h"

namespace engine {

enum class ResolutionPolicy { FixedWidth, FixedHeight };

class View {
public:
    explicit View(Size framePixels = {1136, 640}) : frame_(framePixels), design_(framePixels) {}

    bool exists() const { return created_; }
    void create(std::string windowName) { created_ = true; windowName_ = std::move(windowName); }
    const std::string& windowName() const { return windowName_; }

    Size frameSize() const { return frame_; }
    void setFrameSize(Size pixels);
    void setDesignResolution(Size points, ResolutionPolicy policy);
    // The design size the policy gives this frame (one side as asked, the other following the
    // device's shape); the frame size in pixels until a design resolution is set.
    Size designResolution() const { return design_; }
    // The area the player sees, in design points (the same as the design resolution).
    Size visibleSize() const { return design_; }
    Vec2 visibleOrigin() const { return {0, 0}; }
    float scaleX() const { return scaleX_; }  // pixels per point
    float scaleY() const { return scaleY_; }
    // View pixels (origin top-left, y down, as hosts deliver touches) to design points.
    Vec2 pixelsToDesign(Vec2 pixels) const;
    Affine designToPixels() const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float contentScaleFactor() const { return contentScale_; }

private:
    void recompute();

    bool created_ = false;
    std::string windowName_;
    Size frame_;
    Size requestedDesign_{1136, 640};
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::FixedHeight;
    bool designSet_ = false;  // until set, one point is one pixel
    float scaleX_ = 1, scaleY_ = 1;
    float contentScale_ = 1;
};

}  // namespace engine

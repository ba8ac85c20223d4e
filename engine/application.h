// The game's application object as the engine sees it. The host creates the engine, hands it the
// application and drives it: launch, frames, input, background and foreground.
#pragma once

namespace engine {

struct GLContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    // Asked before the view exists.
    virtual GLContextAttributes glContextAttributes() const { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine

// The play button's burst: a gold sparkle emitter written as a property list in the common
// particle-designer format, and the small star texture it points to. The list's sizes and
// positions are points, so one list serves both densities; only the texture has a 2x version.
#include <cstdio>
#include <string>

#include "tools/artgen/draw.h"
#include "tools/artgen/generators.h"
#include "tools/artgen/icons.h"

namespace artgen {

namespace {

struct Setting {
    const char* key;
    double value;
};

// Gravity mode (emitterType 0): a half-second burst thrown in every direction, falling back
// under gravity while it shrinks and fades from bright gold to orange.
constexpr Setting kSettings[] = {
    {"emitterType", 0},
    {"maxParticles", 120},
    {"duration", 0.5},
    {"particleLifespan", 0.9},
    {"particleLifespanVariance", 0.3},
    {"angle", 90},
    {"angleVariance", 180},
    {"speed", 240},
    {"speedVariance", 90},
    {"gravityx", 0},
    {"gravityy", -320},
    {"radialAcceleration", 0},
    {"radialAccelVariance", 0},
    {"tangentialAcceleration", 0},
    {"tangentialAccelVariance", 0},
    {"sourcePositionx", 0},
    {"sourcePositiony", 0},
    {"sourcePositionVariancex", 70},
    {"sourcePositionVariancey", 30},
    {"startParticleSize", 34},
    {"startParticleSizeVariance", 12},
    {"finishParticleSize", 6},
    {"finishParticleSizeVariance", 4},
    {"rotationStart", 0},
    {"rotationStartVariance", 180},
    {"rotationEnd", 360},
    {"rotationEndVariance", 180},
    {"startColorRed", 1.0},
    {"startColorGreen", 0.88},
    {"startColorBlue", 0.35},
    {"startColorAlpha", 1.0},
    {"startColorVarianceRed", 0},
    {"startColorVarianceGreen", 0.1},
    {"startColorVarianceBlue", 0.2},
    {"startColorVarianceAlpha", 0},
    {"finishColorRed", 1.0},
    {"finishColorGreen", 0.55},
    {"finishColorBlue", 0.1},
    {"finishColorAlpha", 0},
    {"finishColorVarianceRed", 0},
    {"finishColorVarianceGreen", 0},
    {"finishColorVarianceBlue", 0},
    {"finishColorVarianceAlpha", 0},
    {"maxRadius", 0},
    {"maxRadiusVariance", 0},
    {"minRadius", 0},
    {"minRadiusVariance", 0},
    {"rotatePerSecond", 0},
    {"rotatePerSecondVariance", 0},
    {"blendFuncSource", 770},     // source alpha
    {"blendFuncDestination", 1},  // one: additive sparkle
};

std::string propertyList() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const Setting& setting : kSettings) {
        char line[160];
        std::snprintf(line, sizeof line, "    <key>%s</key>\n    <real>%g</real>\n", setting.key,
                      setting.value);
        xml += line;
    }
    xml += "    <key>textureFileName</key>\n    <string>particle_star.png</string>\n";
    xml += "</dict>\n</plist>\n";
    return xml;
}

}  // namespace

void generateParticles(AssetWriter& out) {
    out.bytes("Play_Btn.plist", propertyList());
}

void generateParticleTexture(AssetWriter& out) {
    // White-gold so the emitter's colours tint it.
    Canvas canvas(32, 32);
    cairo_t* cr = canvas.cr();
    circle(cr, 16, 16, 15);
    fillWith(cr, radialGradient(16, 16, 0, 15, {{0, rgb(255, 255, 255, 0.9)}, {1, rgb(255, 240, 200, 0)}}));
    cairo_new_path(cr);
    sparklePath(cr, 16, 16, 15);
    setColor(cr, rgb(255, 255, 240));
    cairo_fill(cr);
    out.png("particle_star.png", canvas);
}

}  // namespace artgen

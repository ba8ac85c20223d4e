/*
 * Runs particle systems loaded from property lists in fixed time steps and judges them by their
 * live count and the quads they hand to a recording renderer. A test writes or copies a list into
 * the temporary asset folder, creates the system from it, advances it with run() and reads the
 * result through drawn(). The last tests parse property lists directly, without a renderer.
 * Emission follows from the list: the maximum count divided by the lifespan gives the particles
 * per second.
 */
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/plist.h"
#include "engine/random.h"
#include "tests/engine/media_fixture.h"

namespace engine::test {
namespace {

constexpr float kStep = 1.0f / 64;  // exact in binary, so step counts add up to whole seconds

class Particles : public MediaTest {
  protected:
    Particles() {
        // The stored test files are copied under the names the tests load; the folder is new for
        // each test, so the copies meet no existing file.
        for (const auto& [from, to] : {std::pair{"particles_burst.plist", "Play_Btn.plist"},
                                       std::pair{"particles_malformed.plist", "Broken.plist"}}) {
            std::filesystem::copy_file(std::string(FARKLE_TEST_DATA_DIR) + "/" + from, assetPath(to));
        }
    }

    // Writes a flat dictionary in which each value is the given text inside a real element, so
    // tests can also pass texts such as "nan" or "1e30". Writing the same name again replaces the
    // file.
    void writePlist(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& reals) const {
        std::ofstream out(assetPath(name));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const auto& [key, value] : reals)
            out << "  <key>" << key << "</key><real>" << value << "</real>\n";
        out << "</dict>\n</plist>\n";
    }

    // Only whole steps are run: 0.5 seconds is 32 steps, while 0.3 is 19.2 and is cut to 19.
    static void run(ParticleSystem& system, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) system.update(kStep);
    }

    // Forgets earlier quads first, so the result holds this one drawing only. It hides the base
    // fixture's function of the same name, which takes an image.
    std::vector<Quad> drawn(ParticleSystem& system, const Affine& world = Affine::identity(),
                            std::uint8_t opacity = 255) {
        renderer->quads.clear();
        auto ctx = context();
        system.draw(ctx, world, opacity);
        return renderer->quads;
    }

    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre even for a rotated
    // quad.
    static Vec2 centre(const Quad& q) { return (q.corner[0] + q.corner[2]) * 0.5f; }
};

TEST_F(Particles, EmitsUpToItsMaximumAndDiesOutAfterStopping) {
    auto burst = ParticleSystem::create("Play_Btn.plist");
    ASSERT_TRUE(burst->loaded());
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->particleCount(), 0u);

    run(*burst, 0.5f);  // 20 particles living 1 s: 20 a second
    EXPECT_NEAR(static_cast<double>(burst->particleCount()), 10, 1);
    // After two seconds births and deaths balance at the maximum, with one particle of slack for
    // the step in which one is replaced.
    run(*burst, 1.5f);
    EXPECT_GE(burst->particleCount(), 19u);
    EXPECT_LE(burst->particleCount(), 20u);

    burst->stopSystem();
    EXPECT_FALSE(burst->isActive());
    // The particles left half a second after the stop were born in the last half second before it,
    // about 10 of the 20.
    run(*burst, 0.5f);
    EXPECT_GT(burst->particleCount(), 0u) << "live particles finish their lives";
    EXPECT_LT(burst->particleCount(), 12u);
    // Together with the previous run this makes 32 + 38 = 70 steps, about 1.09 seconds, longer
    // than any particle lives.
    run(*burst, 0.6f);
    EXPECT_EQ(burst->particleCount(), 0u);

    burst->resetSystem();
    EXPECT_TRUE(burst->isActive());
    run(*burst, 0.25f);
    EXPECT_GT(burst->particleCount(), 0u);
}

TEST_F(Particles, ParticlesMoveColourAndDrawInTheSystemsSpace) {
    auto burst = ParticleSystem::create("Play_Btn.plist");
    EXPECT_EQ(logCount("missing image 'spark.png'"), 1) << "the texture is looked up like any image";
    run(*burst, 0.5f);
    const auto quads = drawn(*burst, Affine::translation(300, 200), 128);
    ASSERT_EQ(quads.size(), burst->particleCount());

    // Emitted to the right at 100 points a second, 8 points wide, fading out as they age.
    float farthest = 0;
    // All particles share one speed, so the farthest one is also the oldest.
    std::uint8_t oldestAlpha = 255;
    for (const Quad& q : quads) {
        const Vec2 c = centre(q);
        EXPECT_GE(c.x, 300);
        // Half a second at 100 points a second is at most 50 points from the emitter at x 300,
        // plus one for rounding.
        EXPECT_LE(c.x, 351);
        EXPECT_NEAR(c.y, 200, 0.01);
        EXPECT_NEAR(q.corner[1].x - q.corner[0].x, 8, 0.01);
        EXPECT_EQ(q.color.r, 255);
        EXPECT_LE(q.color.a, 128) << "the node's opacity scales the particle's";
        if (c.x > farthest) {
            farthest = c.x;
            oldestAlpha = q.color.a;
        }
    }
    EXPECT_GT(farthest, 340);
    // A particle faded to half would show about 127 x 128 / 255 = 64, under the limit of 80.
    EXPECT_LT(oldestAlpha, 80);
}

// Ten particles living 0.25 seconds mean 40 a second, so the system is nearly full at the first
// check. The second run passes the 0.5 second duration without any call to stopSystem, and the
// third outlasts the remaining particles.
TEST_F(Particles, ADurationStopsEmissionByItself) {
    writePlist("Short.plist", {{"maxParticles", "10"}, {"duration", "0.5"}, {"particleLifespan", "0.25"}});
    auto system = ParticleSystem::create("Short.plist");
    run(*system, 0.25f);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->particleCount(), 5u);
    run(*system, 0.5f);
    EXPECT_FALSE(system->isActive());
    run(*system, 0.3f);
    EXPECT_EQ(system->particleCount(), 0u);
}

TEST_F(Particles, RadialModeCirclesTheEmitter) {
    // Emitter type 1 selects radial motion. Equal radii keep the distance at 50 while the
    // particles turn, and the angle variance of 180 spreads their starts over the full circle.
    writePlist("Ring.plist", {{"maxParticles", "12"},
                              {"emitterType", "1"},
                              {"particleLifespan", "2"},
                              {"maxRadius", "50"},
                              {"minRadius", "50"},
                              {"rotatePerSecond", "90"},
                              {"angleVariance", "180"}});
    auto ring = ParticleSystem::create("Ring.plist");
    run(*ring, 1);
    const auto quads = drawn(*ring);
    // Twelve particles living 2 seconds make 6 a second, so about six are alive; the check keeps
    // the loop from passing on an empty list.
    ASSERT_GT(quads.size(), 3u);
    for (const Quad& q : quads) {
        const Vec2 c = centre(q);
        EXPECT_NEAR(std::hypot(c.x, c.y), 50, 0.05);
    }
}

TEST_F(Particles, MissingKeysTakeWorkableDefaults) {
    writePlist("Bare.plist", {{"maxParticles", "5"}});
    auto system = ParticleSystem::create("Bare.plist");
    run(*system, 0.5f);
    const auto quads = drawn(*system);
    ASSERT_FALSE(quads.empty());
    // Width and alpha are checked because a system could emit particles that nobody can see if
    // either defaulted to zero.
    EXPECT_GT(quads[0].corner[1].x - quads[0].corner[0].x, 0) << "particles have a visible size";
    EXPECT_GT(quads[0].color.a, 0);
}

TEST_F(Particles, AnyParticleCountReadsAsABoundedCount) {
    struct Case {
        const char* maxParticles;
        double expectedAfterHalfASecond;  // lifespan 1 s: half of the maximum is alive
    };
    // Expected counts are half of the maximum in effect: 1e30 is limited to 10000, negative
    // numbers give 0, and non-finite ones take the default of 50, so "inf" gives 25 and not the
    // limit.
    const Case cases[] = {
        {"40", 20}, {"-5", 0}, {"1e30", 5000}, {"-1e30", 0}, {"nan", 25}, {"inf", 25}, {"-inf", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("maxParticles ") + c.maxParticles);
        // The same file is rewritten on each pass, so this also depends on create() reading it
        // anew.
        writePlist("Count.plist", {{"maxParticles", c.maxParticles}});  // unset and non-finite: 50
        auto system = ParticleSystem::create("Count.plist");
        ASSERT_TRUE(system->loaded());
        run(*system, 0.5f);
        EXPECT_NEAR(static_cast<double>(system->particleCount()), c.expectedAfterHalfASecond, 1);
    }
}

TEST_F(Particles, MalformedOrMissingFilesGiveAnEmptySystemAndOneLine) {
    auto broken = ParticleSystem::create("Broken.plist");
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("Broken.plist"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("line 7"), std::string::npos) << logLines[0];
    EXPECT_FALSE(broken->loaded());
    EXPECT_FALSE(broken->isActive());
    // Restarting a system that failed to load must leave it empty, so callers need not check
    // loaded() first.
    broken->resetSystem();
    run(*broken, 1);
    EXPECT_EQ(broken->particleCount(), 0u);
    EXPECT_TRUE(drawn(*broken).empty());

    // Cleared so that the next count covers the missing file alone.
    logLines.clear();
    auto missing = ParticleSystem::create("Nowhere.plist");
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logCount("Nowhere.plist"), 1);
    run(*missing, 1);
    EXPECT_TRUE(drawn(*missing).empty());
}

TEST_F(Particles, RepeatableAndIndependentOfTheSharedRandomEngine) {
    seedSharedRandom(1234);
    // A copy of the complete generator state: a single number drawn from the shared engine would
    // make the final comparison fail.
    const std::mt19937 before = sharedRandom();
    writePlist("Spray.plist",
               {{"maxParticles", "30"}, {"angleVariance", "90"}, {"speed", "50"}, {"speedVariance", "40"}});
    auto a = ParticleSystem::create("Spray.plist");
    auto b = ParticleSystem::create("Spray.plist");
    run(*a, 0.75f);
    run(*b, 0.75f);
    const auto quadsA = drawn(*a);
    const auto quadsB = drawn(*b);
    ASSERT_EQ(quadsA.size(), quadsB.size());
    // Exact equality is intended: both systems take the same steps, so the same random sequence
    // gives identical floats. The variances in the list make sure random numbers really are used.
    for (std::size_t i = 0; i < quadsA.size(); ++i) EXPECT_EQ(quadsA[i].corner[0], quadsB[i].corner[0]);
    EXPECT_TRUE(sharedRandom() == before) << "bursts must not change the dice of a seeded game";
}

// The nested speed of 99 must not replace the outer 12.5, and containers do not count as present
// keys. Booleans read as 1 and 0; the fallback of 5 for "no" shows that its 0 came from the file.
TEST(PropertyList, ReadsScalarsOfTheTopDictionaryAndSkipsNestedOnes) {
    const char* xml = R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>speed</key><real> 12.5 </real>
  <key>count</key><integer>7</integer>
  <key>inner</key><dict><key>speed</key><real>99</real></dict>
  <key>list</key><array><real>1</real></array>
  <key>yes</key><true/>
  <key>no</key><false/>
  <key>name</key><string>spark.png</string>
  <key>word</key><string>fast</string>
</dict></plist>)";
    const auto list = PropertyList::parse(xml, "inline.plist");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->number("speed", 0), 12.5);
    EXPECT_EQ(list->number("count", 0), 7);
    EXPECT_EQ(list->number("yes", 0), 1);
    EXPECT_EQ(list->number("no", 5), 0);
    EXPECT_EQ(list->text("name"), "spark.png");
    EXPECT_EQ(list->number("word", -3), -3) << "text that is not a number falls back";
    EXPECT_EQ(list->number("absent", 4), 4);
    EXPECT_FALSE(list->has("inner"));
    EXPECT_FALSE(list->has("list"));
}

// Well-formed XML without a dictionary and empty text both give no list and one log line each,
// carrying the name passed as the second argument.
TEST(PropertyList, RejectsFilesWithoutADictionary) {
    test_support::LogCapture capture;
    EXPECT_FALSE(PropertyList::parse("<plist version=\"1.0\"><array/></plist>", "array.plist"));
    EXPECT_FALSE(PropertyList::parse("", "empty.plist"));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_NE(capture.lines[0].find("array.plist"), std::string::npos);
    EXPECT_NE(capture.lines[1].find("empty.plist"), std::string::npos);
}

}  // namespace
}  // namespace engine::test

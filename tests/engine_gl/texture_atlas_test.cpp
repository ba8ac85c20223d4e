/*
 * Checks that ShelfPacker hands out rectangles that stay inside the page and never overlap, and
 * that released space can be used again. The two random tests keep their own list of live
 * rectangles and hold the packer's geometry and liveCount against it. Their generators have fixed
 * seeds, so a failure can be repeated.
 */
#include "engine/gl/texture_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace engine {
namespace {

// The comparisons are strict, so rectangles that only touch don't overlap: one from x = 0 to 10
// and one starting at x = 10 are apart.
bool overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

void expectDisjointInside(const std::vector<PixelRect>& rects, int size) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const PixelRect& r = rects[i];
        ASSERT_GE(r.x, 0);
        ASSERT_GE(r.y, 0);
        ASSERT_LE(r.x + r.width, size);
        ASSERT_LE(r.y + r.height, size);
        // Starting at i + 1 compares each pair once and no rectangle with itself.
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            ASSERT_FALSE(overlap(r, rects[j])) << i << " and " << j;
    }
}

TEST(ShelfPacker, FillsThePageWithDisjointRectanglesThenRefuses) {
    ShelfPacker packer(256, 256);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(4, 60);
    std::vector<PixelRect> placed;
    // Counts refusals in total, not in a row. One refusal doesn't mean a full page, since a
    // smaller rectangle may still fit.
    for (int misses = 0; misses < 50;) {
        if (auto rect = packer.allocate(side(random), side(random))) {
            placed.push_back(*rect);
        } else {
            ++misses;
        }
    }
    expectDisjointInside(placed, 256);
    int area = 0;
    for (const auto& r : placed) area += r.width * r.height;
    EXPECT_GT(area, 256 * 256 / 2) << "shelves should use most of the page";
    EXPECT_EQ(packer.liveCount(), static_cast<int>(placed.size()));
}

// Like labels rendered again and again: each round frees a random half of the live rectangles and
// allocates new ones. A page a third full must never refuse. (Heights spread over a factor of ten
// can strand shelves; the atlas then opens another page.)
TEST(ShelfPacker, ReusesFreedSpaceUnderChurn) {
    struct Case {
        const char* what;
        int minWidth, maxWidth, minHeight, maxHeight;
    };
    const Case cases[] = {
        {"labels of one text size", 20, 120, 26, 26},
        {"images of mixed sizes", 8, 32, 8, 32},
    };
    for (const Case& c : cases) {
        ShelfPacker packer(256, 256);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> width(c.minWidth, c.maxWidth), height(c.minHeight, c.maxHeight);
        std::vector<PixelRect> live;
        int area = 0;
        for (int round = 0; round < 500; ++round) {
            std::shuffle(live.begin(), live.end(), random);
            // The target is fixed before anything is removed: with 5 live, keep is 2 and 3 go.
            // After the shuffle, the tail is a random half.
            for (std::size_t keep = live.size() / 2; live.size() > keep; live.pop_back()) {
                area -= live.back().width * live.back().height;
                packer.release(live.back());
            }
            // Tested before each request, so the page is less than a third full, under 21845
            // pixels, whenever allocate is called.
            while (area < 256 * 256 / 3) {
                auto rect = packer.allocate(width(random), height(random));
                ASSERT_TRUE(rect) << c.what << ", round " << round << ", " << live.size() << " live";
                live.push_back(*rect);
                area += rect->width * rect->height;
            }
            expectDisjointInside(live, 256);
        }
        EXPECT_EQ(packer.liveCount(), static_cast<int>(live.size()));
    }
}

TEST(ShelfPacker, AnEmptiedPageTakesAFullSizeRectangleAgain) {
    ShelfPacker packer(128, 128);
    auto a = packer.allocate(100, 20);
    auto b = packer.allocate(100, 30);
    ASSERT_TRUE(a && b);
    // The two rectangles already take up rows, so the full page is no longer free.
    EXPECT_FALSE(packer.allocate(128, 128));
    packer.release(*b);
    packer.release(*a);
    EXPECT_EQ(packer.liveCount(), 0);
    // Succeeds only if the shelves made for heights 20 and 30 are gone, and not merely empty.
    auto whole = packer.allocate(128, 128);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->x, 0);
    EXPECT_EQ(whole->y, 0);
}

TEST(ShelfPacker, RefusesRectanglesLargerThanThePageOrEmpty) {
    ShelfPacker packer(64, 64);
    EXPECT_FALSE(packer.allocate(65, 10));
    EXPECT_FALSE(packer.allocate(10, 65));
    EXPECT_FALSE(packer.allocate(0, 10));
    // A rectangle of exactly the page's size fits, and the refusals before it have used up
    // nothing.
    EXPECT_TRUE(packer.allocate(64, 64));
}

}  // namespace
}  // namespace engine

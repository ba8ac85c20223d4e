/*
 * Exercises the node tree that scenes are built from: transforms and hit boxes, draw order,
 * lookup, running state, removal and the JSON description. Plain tests use bare nodes with no
 * engine, where removal destroys immediately; NodeLifecycle runs inside an engine, where frames()
 * fires the callbacks and ends the frame that lets removed nodes go. The draw-order tests share
 * one list that their nodes append to during a traversal. Expected coordinates have y pointing up
 * and positive rotation turning clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/action.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "tests/engine/engine_fixture.h"

namespace engine::test {
namespace {

// Compares corner and size separately with a tolerance, because rotated boxes come out of float
// trigonometry and are rarely exact.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.minX(), x, 1e-3);
    EXPECT_NEAR(r.minY(), y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

struct BoxCase {
    // Becomes the last part of the generated test's name, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    Vec2 position;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    // When true, the position places the unscaled lower-left corner instead of the anchor, while
    // scaling still happens about the anchor.
    bool ignoreAnchor;
    Rect box;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

// A 100 x 50 node placed and shaped in the ways the screens use for hit tests.
TEST_P(BoundingBox, IsTheContentRectThroughTheNodesTransform) {
    const BoxCase c = GetParam();
    Node node;
    node.setContentSize({100, 50});
    node.setPosition(c.position);
    node.setAnchorPoint(c.anchor);
    node.setScaleX(c.scaleX);
    node.setScaleY(c.scaleY);
    node.setRotation(c.rotation);
    node.setIgnoreAnchorForPosition(c.ignoreAnchor);
    expectRect(node.boundingBox(), c.box.minX(), c.box.minY(), c.box.size.width, c.box.size.height);
}

// 150 x 0.7071 / 2 is about 53.03, so the box centred on the origin runs from -53.03 to 53.03 on
// both axes.
const float kHalfDiagonalX =
    (100 + 50) * std::sqrt(0.5f) / 2;  // 45 degrees: both extents are (w + h) / sqrt 2

// CentreAnchor starts at 10 - 0.5 x 100 = -40 and 20 - 0.5 x 50 = -5. QuarterTurn swaps the
// extents to 50 x 100 around (100, 100), giving the corner (75, 50). LayerHalfScale keeps the
// centre of the unscaled box, (60, 45), and takes half of 50 x 25 from it, giving (35, 32.5); at
// scale zero only that centre is left.
INSTANTIATE_TEST_SUITE_P(
    Nodes, BoundingBox,
    ::testing::Values(
        BoxCase{"CornerAnchor", {10, 20}, {0, 0}, 1, 1, 0, false, Rect(10, 20, 100, 50)},
        BoxCase{"CentreAnchor", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, false, Rect(-40, -5, 100, 50)},
        BoxCase{"ScaledAboutTheAnchor", {10, 20}, {0.5f, 0.5f}, 2, 2, 0, false, Rect(-90, -30, 200, 100)},
        BoxCase{"SquashedXY", {0, 0}, {0, 0}, 0.9f, 1.0f, 0, false, Rect(0, 0, 90, 50)},
        BoxCase{"QuarterTurn", {100, 100}, {0.5f, 0.5f}, 1, 1, 90, false, Rect(75, 50, 50, 100)},
        // Clockwise: the corner anchor stays put and the box hangs below it.
        BoxCase{"QuarterTurnAboutTheCorner", {0, 0}, {0, 0}, 1, 1, 90, false, Rect(0, -100, 50, 100)},
        BoxCase{"EighthTurn",
                {0, 0},
                {0.5f, 0.5f},
                1,
                1,
                45,
                false,
                Rect(-kHalfDiagonalX, -kHalfDiagonalX, 2 * kHalfDiagonalX, 2 * kHalfDiagonalX)},
        BoxCase{"MirroredByNegativeScale", {0, 0}, {0, 0}, -1, 1, 0, false, Rect(-100, 0, 100, 50)},
        // Layers: the position is the corner and scaling shrinks towards the centre.
        BoxCase{"LayerUnscaled", {10, 20}, {0.5f, 0.5f}, 1, 1, 0, true, Rect(10, 20, 100, 50)},
        BoxCase{"LayerHalfScale", {10, 20}, {0.5f, 0.5f}, 0.5f, 0.5f, 0, true, Rect(35, 32.5f, 50, 25)},
        BoxCase{"LayerAtScaleZero", {10, 20}, {0.5f, 0.5f}, 0, 0, 0, true, Rect(60, 45, 0, 0)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The parent's corner is at (500 - 100, 300 - 50) = (400, 250), so the child's origin lands at
// (419, 266). Measuring from the parent's anchor instead would give (519, 316).
TEST(NodeTransform, ChildrenAreMeasuredFromTheParentsCornerWhateverItsAnchor) {
    Node parent;
    parent.setContentSize({200, 100});
    parent.setAnchorPoint({0.5f, 0.5f});
    parent.setPosition(500, 300);
    Node* child = parent.addChild(std::make_unique<Node>());
    child->setPosition(19, 16);
    const Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 500 - 100 + 19, 1e-4);
    EXPECT_NEAR(world.y, 300 - 50 + 16, 1e-4);
}

// Three levels mix uniform and one-axis scaling, turns in both directions and a centred anchor, so
// the round trip closes only if each ancestor's transform is undone in the reverse order.
TEST(NodeTransform, WorldAndNodeSpaceAreInverses) {
    Node root;
    root.setPosition(30, 40);
    root.setScale(2);
    root.setRotation(30);
    Node* middle = root.addChild(std::make_unique<Node>());
    middle->setContentSize({80, 60});
    middle->setAnchorPoint({0.5f, 0.5f});
    middle->setPosition(10, -20);
    middle->setScaleX(0.5f);
    middle->setRotation(-75);
    Node* leaf = middle->addChild(std::make_unique<Node>());
    leaf->setPosition(7, 9);
    for (const Vec2 p : {Vec2{0, 0}, Vec2{13, -4}, Vec2{-100, 250}}) {
        const Vec2 back = leaf->convertToNodeSpace(leaf->convertToWorldSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // A quarter turn clockwise takes +x to -y.
    Node turned;
    turned.setRotation(90);
    const Vec2 q = turned.convertToWorldSpace({10, 0});
    EXPECT_NEAR(q.x, 0, 1e-5);
    EXPECT_NEAR(q.y, -10, 1e-5);
}

// Records every draw into a shared list: its name and the opacity it was drawn at.
class DrawnNode : public Node {
  public:
    // The list is borrowed, so it must outlive the node.
    explicit DrawnNode(std::vector<std::pair<std::string, int>>* log) : log_(log) {}
    void draw(DrawContext&, const Affine&, std::uint8_t opacity) override {
        // Stores the opacity handed down by the traversal, not the node's own setting, which is
        // what makes the cascade visible to the tests.
        log_->emplace_back(name(), opacity);
    }

  private:
    std::vector<std::pair<std::string, int>>* log_;
};

// The list is declared before the root that holds its address, so it is built first and destroyed
// last.
class DrawOrder : public ::testing::Test {
  protected:
    // The parent owns the new node; the returned pointer is only for further set-up. Naming it
    // after insertion is fine because names are read when drawing.
    DrawnNode* make(Node* parent, const std::string& name, int z) {
        auto* node = parent->addChild(std::make_unique<DrawnNode>(&drawn), z);
        node->setName(name);
        return node;
    }
    // Clears the list, draws the whole tree at full opacity and returns just the names. The name
    // and opacity pairs stay in `drawn` until the next call, for tests that need both.
    std::vector<std::string> drawnNames() {
        drawn.clear();
        DrawContext ctx{&renderer};
        root.visit(ctx, Affine::identity(), 255);
        std::vector<std::string> names;
        for (const auto& [name, opacity] : drawn) names.push_back(name);
        return names;
    }

    std::vector<std::pair<std::string, int>> drawn;
    NullRenderer renderer;
    DrawnNode root{&drawn};
};

// Negative z (c) comes before the node itself, then z 0 in insertion order (b, e), then z 1 (a,
// d). The -5 of e.child counts only among e's children: it goes before e but not before c.
TEST_F(DrawOrder, ByZThenInsertionWithNegativeZBeforeTheParent) {
    root.setName("root");
    make(&root, "a", 1);
    make(&root, "b", 0);
    make(&root, "c", -1);
    make(&root, "d", 1);
    Node* e = make(&root, "e", 0);
    make(e, "e.child", -5);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"c", "root", "b", "e.child", "e", "a", "d"}));
    std::vector<Node*> collected;
    // Collecting must give the same order as drawing, so it is compared with the identical list.
    root.collectInDrawOrder(collected);
    std::vector<std::string> names;
    for (Node* n : collected) names.push_back(n->name());
    EXPECT_EQ(names, (std::vector<std::string>{"c", "root", "b", "e.child", "e", "a", "d"}));

    // A changed z re-sorts the siblings, and e takes its child along to the end.
    e->setLocalZOrder(2);
    EXPECT_EQ(drawnNames(), (std::vector<std::string>{"c", "root", "b", "a", "d", "e.child", "e"}));
}

// Opacities multiply down the tree: 128 x 128 / 255 is about 64, and 64 x 128 / 255 about 32.
// Neither the hidden node nor its visible child leaves an entry.
TEST_F(DrawOrder, OpacityCascadesAndHiddenNodesSkipTheirSubtree) {
    root.setName("root");
    root.setOpacity(128);
    DrawnNode* half = make(&root, "half", 0);
    half->setOpacity(128);
    make(half, "quarter", 0)->setOpacity(128);
    DrawnNode* hidden = make(&root, "hidden", 0);
    make(hidden, "under-hidden", 0);
    hidden->setVisible(false);
    // Called for its effect on `drawn`; the returned names are not needed.
    drawnNames();
    EXPECT_EQ(drawn,
              (std::vector<std::pair<std::string, int>>{{"root", 128}, {"half", 64}, {"quarter", 32}}));
}

// Tag 7 is on both the child and the grandchild, and the lookup must return the direct child.
// findByName, unlike childByName, starts with the node itself and goes down through all levels.
TEST(NodeTree, LookupsByTagAndName) {
    Node root;
    root.setName("root");
    Node* a = root.addChild(std::make_unique<Node>());
    a->setTag(7);
    a->setName("a");
    Node* deep = a->addChild(std::make_unique<Node>());
    deep->setName("Bank_Button");
    deep->setTag(7);
    EXPECT_EQ(root.childByTag(7), a);
    EXPECT_EQ(root.childByTag(8), nullptr);
    EXPECT_EQ(root.childByName("a"), a);
    EXPECT_EQ(root.childByName("Bank_Button"), nullptr);  // direct children only
    EXPECT_EQ(root.findByName("Bank_Button"), deep);
    EXPECT_EQ(root.findByName("root"), &root);
    EXPECT_EQ(root.findByName("nothing"), nullptr);
}

// With no frame to wait for, the node is gone when removeFromParent returns, so `child` must not
// be used after that call.
TEST(NodeTree, WithoutAnEngineRemovalDestroysAtOnce) {
    Node root;
    bool destroyed = false;
    Node* child = root.addChild(std::make_unique<TrackedNode>(&destroyed));
    child->removeFromParent();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(root.children().empty());
}

class NodeLifecycle : public EngineTest {};

// Covers three ways a node's state can change: a prepared branch joining the scene, a node added
// below one that already runs, and the whole branch leaving.
TEST_F(NodeLifecycle, EnteringAndLeavingTheRunningSceneReachesTheWholeSubtree) {
    auto branch = std::make_unique<Node>();
    Node* leaf = branch->addChild(std::make_unique<Node>());
    EXPECT_FALSE(leaf->isRunning());
    Node* added = scene->addChild(std::move(branch));
    EXPECT_TRUE(added->isRunning());
    EXPECT_TRUE(leaf->isRunning());
    Node* late = leaf->addChild(std::make_unique<Node>());
    EXPECT_TRUE(late->isRunning());
    added->removeFromParent();
    // Reading these pointers after the removal relies on deferred destruction: no frame ends
    // between the removal and the checks.
    EXPECT_FALSE(added->isRunning());
    EXPECT_FALSE(leaf->isRunning());
    EXPECT_FALSE(late->isRunning());
}

// A node removed by a callback is gone from the tree at once but lives until the frame ends, so a
// second callback holding its pointer in the same frame is still safe.
TEST_F(NodeLifecycle, RemovalInACallbackDefersDestructionToTheEndOfTheFrame) {
    bool& destroyed = destroyedFlag();
    auto* doomed = add(scene, std::make_unique<TrackedNode>(&destroyed));
    Node* other = addNode();
    bool seenAlive = false;
    // Both callbacks have no delay, so they are due in the same frame; the one that removes is
    // scheduled first, and the second then finds the node detached but alive.
    other->scheduleOnce("remove", 0, [&] { doomed->removeFromParent(); });
    other->scheduleOnce("later", 0, [&] {
        seenAlive = !destroyed;
        doomed->setPosition(5, 5);  // harmless on a detached node
    });
    frames(1);
    EXPECT_TRUE(seenAlive);
    EXPECT_TRUE(destroyed);
    // Only `other` is left in the scene.
    EXPECT_EQ(scene->children().size(), 1u);
}

TEST_F(NodeLifecycle, RemoveAllChildrenDefersToo) {
    bool &first = destroyedFlag(), &second = destroyedFlag();
    add(scene, std::make_unique<TrackedNode>(&first));
    add(scene, std::make_unique<TrackedNode>(&second));
    scene->removeAllChildren();
    EXPECT_TRUE(scene->children().empty());
    // The tree is already empty here, yet neither node may be destroyed before the frame has run.
    EXPECT_FALSE(first || second);
    frames(1);
    EXPECT_TRUE(first && second);
}

// A plain node has no image, so that entry is null. The numbers can be compared exactly because
// 0.5 and the whole numbers are exact in binary, and the untouched y scale shows up as 1. A null
// node is described as JSON null.
TEST(NodeDump, DescribesTheNodesVisibleState) {
    Node node;
    node.setPosition(12, 34);
    node.setScaleX(0.5f);
    node.setRotation(90);
    node.setOpacity(150);
    node.setTag(3);
    node.setVisible(false);
    const nlohmann::json d = describeNode(&node);
    EXPECT_TRUE(d["image"].is_null());
    EXPECT_EQ(d["visible"], false);
    EXPECT_EQ(d["opacity"], 150);
    EXPECT_EQ(d["tag"], 3);
    EXPECT_EQ(d["position"], nlohmann::json::array({12.0, 34.0}));
    EXPECT_EQ(d["scale"], nlohmann::json::array({0.5, 1.0}));
    EXPECT_EQ(d["rotation"], 90.0);
    EXPECT_TRUE(describeNode(nullptr).is_null());
}

}  // namespace
}  // namespace engine::test

/*
 * Takes a read-only look at the running scene for the bot. The constructor fixes the scene, the
 * screen name and, at the table, the turn's facts; the look-ups by name go through named(), which
 * builds a map of the visible nodes on first use and keeps it for the life of the view. The map
 * holds plain node pointers and views of names, not copies, so it must not be used once the
 * scene's nodes have changed. differencesFrom() sets the same values against a full state dump.
 */
#include "hosts/headless/bot_view.h"

#include "common/globals.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "hosts/headless/node_queries.h"
#include "hosts/headless/session.h"
#include "screens/level_screen.h"

namespace {

// The class that names a scene: its first child of a class of its own, as the dump names screens.
std::string screenName(const engine::Scene* scene) {
    if (!scene) return "none";
    for (const auto* child : scene->children()) {
        const auto type = child->typeName();
        // The plain building-block types say nothing about which screen runs, so they are passed
        // over; a scene that holds nothing else goes by its own type name.
        if (type != "Node" && type != "Layer" && type != "ColorLayer") return std::string(type);
    }
    return std::string(scene->typeName());
}

const Play_Area* tableOf(const engine::Scene* scene) {
    if (!scene) return nullptr;
    for (const auto* child : scene->children()) {
        // Only direct children are looked at, and the exact type name is what justifies the cast.
        if (child->typeName() == "Play_Area") return static_cast<const Play_Area*>(child);
    }
    return nullptr;
}

}  // namespace

// screen_ is worked out from scene_, so scene_ must stay declared before it in the class: members
// are initialised in declaration order.
BotView::BotView(HeadlessSession& session)
    : session_(session), scene_(session.engine().director().runningScene()), screen_(screenName(scene_)) {
    if (const auto* table = tableOf(scene_)) table_ = table->turnFacts();
}

bool BotView::acceptsTouches() const {
    return scene_ && !session_.engine().director().inTransition() && anyTouchListenerEnabled(scene_);
}

void BotView::index() const {
    if (indexed_) return;
    // Set before the scene is checked, so a view without a scene also does this only once and then
    // finds nothing.
    indexed_ = true;
    if (!scene_) return;
    std::vector<engine::Node*> nodes;
    scene_->collectInDrawOrder(nodes);  // the last one is the front-most
    for (const auto* node : nodes) {
        // A later node overwrites an earlier one of the same name, which is how the front-most
        // wins.
        if (!node->name().empty() && visibleInTree(node)) visible_[node->name()] = node;
    }
}

const engine::Node* BotView::named(std::string_view name) const {
    index();
    auto it = visible_.find(name);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<engine::Vec2> BotView::centreOf(std::string_view name) const {
    const auto* node = named(name);
    if (!node) return std::nullopt;
    const auto size = node->contentSize();
    // The point is taken in the node's own space, (50, 20) for a 100 by 40 node, and then carried
    // through its parents.
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}

bool BotView::shown(std::string_view name) const {
    for (const auto* node = named(name); node; node = node->parent()) {
        // Each scale is tested alone, not the product: 0.6 inside 0.6 passes, while exactly 0.5
        // fails. The walk includes the root.
        if (node->scaleX() <= 0.5f || node->scaleY() <= 0.5f) return false;
        if (!node->parent()) return true;
    }
    return false;
}

bool BotView::lit(std::string_view name) const {
    const auto* node = named(name);
    return node && node->opacity() == 255;
}

std::string BotView::textOf(std::string_view name) const {
    const auto* node = named(name);
    // The type test guards the cast below; a visible node of another type gives an empty text,
    // just as a missing one does.
    if (!node || node->typeName() != "Label") return {};
    return static_cast<const engine::Label*>(node)->string();
}

float BotView::knobX() const {
    const auto* knob = named("Bet_Knob");
    return knob ? knob->position().x : 0.0f;
}

int BotView::stakeRow() const {
    if (screen_ != "Level_Screen" || !named("Bet_Knob")) return 0;
    return Level_Screen::rowForDrag(knobX(), Bet_Level);
}

std::vector<std::string> BotView::differencesFrom(const engine::Json& dump) const {
    std::vector<std::string> out;
    auto compare = [&](const std::string& what, const engine::Json& seen, const engine::Json& dumped) {
        if (seen != dumped) out.push_back(what + ": view " + seen.dump() + ", dump " + dumped.dump());
    };
    compare("scene", screen_, dump.value("scene", ""));
    if (table_ && dump.contains("table")) {
        const auto& t = dump["table"];
        const int round = t.value("Round_No", 0);
        // A round number outside the score list counts as 0 points instead of indexing past its
        // end: with ten scores, round 10 gives 0.
        const engine::Json roundPoints = round >= 0 && round < static_cast<int>(t["Round_Score"].size())
                                             ? t["Round_Score"][round]
                                             : engine::Json(0);
        compare("table.open_panel", table_->open_panel, t["open_panel"]);
        compare("table.Round_No", table_->Round_No, t["Round_No"]);
        compare("table.Round_Score[Round_No]", table_->Round_Points, roundPoints);
        compare("table.Pick_Points", table_->Pick_Points, t["Pick_Points"]);
        compare("table.Dice_To_Throw", table_->Dice_To_Throw, t["Dice_To_Throw"]);
        compare("table.Dice_Left", table_->Dice_Left, t["Dice_Left"]);
        compare("table.Board_Rows_Used", table_->Board_Rows_Used, t["Board_Rows_Used"]);
        compare("table.Dice_Pickable", table_->Dice_Pickable, t["Dice_Pickable"]);
        compare("table.Game_Score", table_->Game_Score, t["Game_Score"]);
    }
    if (screen_ == "Level_Screen" && dump.contains("Level_Screen")) {
        const auto& level = dump["Level_Screen"];
        compare("Level_Screen.Bet_Row", stakeRow(), level["Bet_Row"]);
        compare("Level_Screen.Stake", Level_Screen::stakeAt(stakeRow(), Bet_Level), level["Stake"]);
        compare("Level_Screen.Bet_Knob.x", knobX(), level["Bet_Knob"]["position"][0]);
    }
    compare("globals.Chips_Total", Chips_Total, dump["globals"]["Chips_Total"]);
    compare("globals.Power_Total", Power_Total, dump["globals"]["Power_Total"]);
    return out;
}

// Creation of the table: the scene, the listeners, every node of the board, the score sheet and the
// controls, the first round's start; the touch lock and the power count refresh.
#include <cstdio>

#include "common/globals.h"
#include "common/saved_keys.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "screen_base/node_names.h"
#include "table/play_area.h"
#include "table/table_style.h"

namespace {

// The table's frame animations alternate two images, 0.3 s each, for ever.
constexpr float kIdleFrameSeconds = 0.3f;

// Entry [r - 1] belongs to board row r. For rows 2 to 6 the label stands about where one more slot
// would be: row 2 ends at x = 621 and its label is at 690. Row 1 has its label 41 points below the
// slots instead, near the middle of the row.
const engine::Vec2 kRowPointsLabelPos[6] = {{516, 62},  {690, 172}, {621, 240},
                                            {554, 308}, {486, 376}, {417, 443}};
// The heights of rows 2 to 6 are repeated in kRowPointsLabelPos, so moving a row means changing
// both tables.
const float kBoardRowY[6] = {103, 172, 240, 308, 376, 443};
const engine::Vec2 kPowerIconPos[4] = {{300, 570}, {360, 570}, {420, 570}, {480, 570}};
const float kRowPowerMarkX[4] = {57, 62, 67, 72};

// Pads with a leading zero to at least two digits: 1 gives "01", 10 gives "10". The buffer has
// room for any 32-bit value, sign included.
std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2d", n);
    return text;
}

}  // namespace

std::unique_ptr<engine::Scene> Play_Area::createScene() {
    return engine::sceneWithLayer<Play_Area>();
}

// The engine is checked first because the director is reached through it. Only direct children of
// the scene are searched, so a table put inside another node would not be found.
Play_Area* Play_Area::running() {
    if (!engine::Engine::exists()) return nullptr;
    auto* scene = engine::director().runningScene();
    if (!scene) return nullptr;
    for (auto* child : scene->children()) {
        if (auto* table = dynamic_cast<Play_Area*>(child)) return table;
    }
    return nullptr;
}

Play_Area::~Play_Area() = default;

// The order matters: the mode names are filled before buildControls reads one, and the listeners
// exist before touches can be switched off.
bool Play_Area::init() {
    Mode_Name[1] = "PRACTISE";
    Mode_Name[2] = "CLASSIC";
    Mode_Name[3] = "PLAY RISK";
    // Row r holds 7 - r dice, one fewer than the row before: 6, 5, 4, 3, 2, 1, which makes 21
    // slots in all.
    for (int r = 1; r <= 6; ++r) Row_Slots[r - 1] = 7 - r;

    // Must come before set_touch_off below, which uses Touch_Listener directly.
    Touch_Listener = addTouchListener(engine::touchListenerCalling(this));
    Key_Listener = addKeyListener(engine::keyListenerCalling(this));

    // "CLASSIC" is played without powers: every one counts as spent from the start.
    const bool noPowers = Which_Mode == 2;
    for (auto& used : Power_Used) used = noPowers;
    Double_Used = Joker_Dealt = Free_Roll_Used = Second_Chance_Used = noPowers;

    // Not stretched to the view like the menu backgrounds: the wells of the score sheet and the
    // board are painted into this picture and must stay under their nodes on every screen shape.
    Background = addSprite("Play_BG.png", {568, 320}, "Background");
    // Moves the whole layer, so its nodes keep their design coordinates. addViewDim subtracts the
    // same offset again to cover the view.
    setPosition(GameLayerPositionX, GameLayerPositionY);
    if (LongdeviceScaleYDiff > 0) setScale(1.05f);
    buildBoard();
    buildScoreSheet();
    buildControls();

    // The flag is stored and flushed before the scoring board opens, so a game that ends while the
    // board is up does not count as a first game again. This branch does not schedule Start_Round;
    // only the other one does.
    if (!engine::store().getBool(saved_key::Fist_time_User)) {
        engine::store().setBool(saved_key::Fist_time_User, true);
        engine::store().flush();
        help_layer_Create();
    } else {
        set_touch_off();
        scheduleOnce("Start_Round", 1.0f, [this] { Start_Round(); });
    }

    // Start_Round is delayed by a second in the branch above, so it runs after these values are
    // set.
    Round_Carry = 0;
    Round_No = 1;
    Free_Roll = false;

    // Fills the margin below the design area on taller screens.
    Ad_Size = addSprite("Ad_Size.png", {568 * ViewResolutionSize.width / screenSize.width, 0}, "Ad_Size",
                        this, 10000);
    // Anchored at the middle of its top edge, the strip has that edge on y = 0 and hangs down from
    // there.
    Ad_Size->setAnchorPoint({0.5f, 1});
    return true;
}

void Play_Area::buildBoard() {
    for (int r = 1; r <= 6; ++r) {
        // Positions count columns from 0 while the slot sprites count from 1, so Board_Slot[r][c]
        // sits at Board_Slot_Pos[r][c - 1]. Row 1 runs from x = 349 to 689 in steps of 68; row 6
        // has only x = 349.
        for (int c = 0; c <= 6 - r; ++c) Board_Slot_Pos[r][c] = {349.0f + 68.0f * c, kBoardRowY[r - 1]};
        for (int c = 1; c <= 7 - r; ++c) {
            auto* slot =
                addSprite("Dice_Bord_1.png", Board_Slot_Pos[r][c - 1], indexedName("Board_Slot", r, c));
            slot->setTag(0);
            slot->setVisible(false);
            // Row 0, column 0 and the columns beyond 7 - r stay null, so loops over the slots need
            // these same bounds.
            Board_Slot[r][c] = slot;
        }
    }
}

void Play_Area::buildScoreSheet() {
    for (int i = 1; i <= 10; ++i) {
        // Rounds go down the sheet 36 points apart: round 1 is at y = 462, round 10 at 138.
        Score_Row_Pos[i] = {134, 462.0f - 36.0f * (i - 1)};
        auto* row = addSprite("Score_Green_Penal.png", Score_Row_Pos[i], indexedName("Score_Row_Green", i));
        row->setVisible(false);
        Score_Row_Green[i - 1] = row;
        const auto size = row->contentSize();

        // This and the row's labels and marks are children of the green row, so their positions
        // are relative to the row and not to the table.
        auto* red = addSprite("Score_Red_Penal.png", {size.width / 2, size.height / 2},
                              indexedName("Score_Row_Red", i), row);
        red->setVisible(false);
        Score_Row_Red[i - 1] = red;

        Score_Row_No_Label[i - 1] =
            addLabel(twoDigits(i), 25, {19, 16}, indexedName("Score_Row_No_Label", i), row, 2);
        auto* points = addLabel("0", 25, {192, 17}, indexedName("Score_Row_Points_Label", i), row, 2);
        // Anchored on its right edge, so a longer score grows to the left and the last digits stay
        // in line.
        points->setAnchorPoint({1, 0.5f});
        Score_Row_Points_Label[i - 1] = points;
        auto* farkle = addLabel("FARKLE", 25, {123, 18}, indexedName("Score_Row_Farkle_Label", i), row, 2);
        farkle->setVisible(false);
        Score_Row_Farkle_Label[i - 1] = farkle;

        // Mark k uses the same picture as power icon k. Only four of the six entries in each row
        // are filled; the other two stay null.
        for (int k = 1; k <= 4; ++k) {
            auto* mark =
                addSprite("Power_" + std::to_string(k) + ".png", {kRowPowerMarkX[k - 1], size.height / 2},
                          indexedName("Score_Row_Power", i, k), row);
            mark->setScale(0.4f);
            mark->setVisible(false);
            Score_Row_Power[i - 1][k - 1] = mark;
        }
    }

    for (int r = 1; r <= 6; ++r) {
        auto* label = addLabel("0", 25, kRowPointsLabelPos[r - 1], indexedName("Row_Points_Label", r));
        label->setTextColor(kWarmTextColor);
        label->setVisible(false);
        Row_Points_Label[r - 1] = label;
    }
}

void Play_Area::buildControls() {
    Next_Roll_Sign = addSprite("NEXT_ROLL.png", {760, 180}, "Next_Roll_Sign");
    Next_Roll_Sign->setVisible(false);

    Bid_Panel = addSprite("Bid_Coin_Penal.png", {135, 555}, "Bid_Panel");
    // Goal, Bet_Price and Win_Chips are read here, so they have to be set before the table is
    // created.
    Goal_Label = addLabel(std::to_string(Goal), 25, {174, 558}, "Goal_Label");
    Bet_Label = addLabel(std::to_string(Bet_Price), 25, {174, 594}, "Bet_Label");
    Win_Label = addLabel(std::to_string(Win_Chips), 25, {174, 522}, "Win_Label");
    for (auto* label : {Goal_Label, Bet_Label, Win_Label}) label->setTextColor(kWarmTextColor);
    // "PRACTISE" has no stake: its stake panel is shown dimmed.
    if (Which_Mode == 1) {
        // The casts give the list a single element type; sprite and label pointers mixed could not
        // be deduced.
        for (engine::Node* node :
             {static_cast<engine::Node*>(Bid_Panel), static_cast<engine::Node*>(Goal_Label),
              static_cast<engine::Node*>(Bet_Label), static_cast<engine::Node*>(Win_Label)}) {
            node->setOpacity(kDimmed);
        }
    }

    Cup_Idle = addSprite("Dice_Cup_1.png", {827, 130}, "Cup_Idle");
    Cup_Idle->runAction(engine::act::repeatForever(
        engine::act::animate({"Dice_Cup_1.png", "Dice_Cup_02.png"}, kIdleFrameSeconds)));
    Cup = addSprite("Dice_Cup.png", {848, 86}, "Cup");
    // The cup's position refers to the point 70% across and 30% up the picture, not to its middle.
    Cup->setAnchorPoint({0.7f, 0.3f});
    const auto cupSize = Cup->contentSize();
    Tap_Hint = addSprite("Tap_F.png", {cupSize.width / 2, cupSize.height / 2}, "Tap_Hint", Cup);
    Tap_Hint->setVisible(false);

    Game_Score_Label = addLabel("0", 35, {133, 46}, "Game_Score_Label");
    Round_Banner = addSprite("Round_1.png", {568, 340}, "Round_Banner");
    // Scale 0 keeps the banner out of sight while it stays visible as a node, so showing it means
    // scaling it up. Farkle_Banner starts the same way, at depth 100: above the board's nodes and
    // below the panels at 250.
    Round_Banner->setScale(0);
    Pause_Button = addSprite("Push_btn.png", {823, 492}, "Pause_Button");
    Farkle_Banner = addSprite("FARKLE.png", {568, 340}, "Farkle_Banner", this, 100);
    Farkle_Banner->setScale(0);
    Bank_Button = addSprite("Tap to bank.png", {136, 95}, "Bank_Button");

    // Parked far off screen until a combination's text rises from a die.
    const float parkX = static_cast<float>(engine::randomInt(9000, 9999));
    const float parkY = static_cast<float>(engine::randomInt(9000, 9999));
    Float_Text_Label = addLabel("100", 40, {parkX, parkY}, "Float_Text_Label");

    std::string modeName;
    // Only entries 1 to 3 have a name, and the check also keeps a mode outside the array from
    // being used as an index. Any other mode leaves the label empty.
    if (Which_Mode >= 1 && Which_Mode <= 3) {
        modeName = Mode_Name[Which_Mode];
    } else {
        engine::log("table: unknown mode %d; showing no mode name", Which_Mode);
    }
    Mode_Label = addLabel(modeName, 22, {755, 565}, "Mode_Label");

    for (int k = 1; k <= 4; ++k) {
        auto* icon = addSprite("Power_" + std::to_string(k) + ".png", kPowerIconPos[k - 1],
                               indexedName("Power_Icon", k));
        icon->setOpacity(kDimmed);
        Power_Icon[k - 1] = icon;
    }
    Mode_Banner = addSprite("Mode_Text.png", {662, 567}, "Mode_Banner");
    Help_Button = addSprite("Help_Btn.png", {842, 569}, "Help_Button");
    Power_Count_Panel = addSprite("Pwer_p.png", {556, 563}, "Power_Count_Panel");
    Power_Count_Label =
        addLabel(std::to_string(Power_Total), 25, {75, 28}, "Power_Count_Label", Power_Count_Panel);
}

engine::Sprite* Play_Area::addSprite(const std::string& image, engine::Vec2 position, const std::string& name,
                                     engine::Node* parent, int zOrder) {
    auto sprite = engine::Sprite::create(image);
    sprite->setPosition(position);
    sprite->setName(name);
    // The parent takes over the node and the caller gets a plain pointer. It is good only as long
    // as the node exists, so pointers to a panel's contents go stale when the panel's layer is
    // removed.
    return (parent ? parent : this)->addChild(std::move(sprite), zOrder);
}

engine::Label* Play_Area::addLabel(const std::string& text, float size, engine::Vec2 position,
                                   const std::string& name, engine::Node* parent, int zOrder) {
    auto label = engine::Label::createWithTTF(text, kTableFont, size);
    label->setPosition(position);
    label->setName(name);
    return (parent ? parent : this)->addChild(std::move(label), zOrder);
}

// Locks are not counted: one call switches touches on however many times they were switched off.
// The key listener is not affected by either function.
void Play_Area::set_touch_on() {
    Touch_Listener->setEnabled(true);
}

// A re-enable still pending from an earlier lock would switch touches back on in the middle of the
// animation that switched them off, so switching off cancels it.
void Play_Area::set_touch_off() {
    Touch_Listener->setEnabled(false);
    // The pending call is found by its name, so every delayed re-enable has to be scheduled as
    // "set_touch_on" to be cancelled here.
    unschedule("set_touch_on");
}

void Play_Area::lockTouch(float seconds) {
    // Has to come before the scheduling, or it would cancel the new re-enable too. The latest lock
    // decides: 0.5 s locked at time 0 and 1.0 s locked at 0.2 s bring touches back at 1.2 s.
    set_touch_off();
    scheduleOnce("set_touch_on", seconds, [this] { set_touch_on(); });
}

// Runs every 0.1 s while the power pack screen is over the table; that screen sets Power_bool when
// the stock changed.
void Play_Area::Update_Coin() {
    // Power_bool is only read here, so the label is rewritten on each run for as long as the flag
    // stays set.
    if (Power_bool) Power_Count_Label->setString(std::to_string(Power_Total));
}

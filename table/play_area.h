// The Farkle table: one layer in a scene of its own. Ten rounds of one turn each; a turn is a series
// of throws from the cup, the scoring dice kept on the board after each throw, and ends with a bank
// or a Farkle. The definitions are split by concern:
//   play_area_build.cpp  creation, the nodes, touch lock, Update_Coin
//   rounds.cpp           Start_Round, Next_Round_fun, Play_Round_Chack, the commit step
//   scoring.cpp          Dice_Bord_Chack, Dice_Chack, text_Move_Effect
//   dice.cpp             the throw: cup, faces, landing spots, the throw test and the glow
//   input.cpp            touches and the back key
//   powers.cpp           the four powers and the joker panel
//   panels.cpp           the modal panels: pause, how-to-play, Farkle
//   score_board.cpp      the scoring board shown at the first game
//   result.cpp           notices, the result popup, chip payment and next_View
//   play_area_dump.cpp   the state dump of the automation interface
//
// Arrays keep the sizes the game declares. Where the game numbers an array's entries from 1 and the
// array has room for it (Score_Row_Pos, Board_Slot_Pos rows, Board_Slot, Slot_*, Round_Score,
// Mode_Name, Face_Dice's die index) entry n is stored at [n]; every other array (one entry per
// round, die, board row, power or face) stores entry n at [n - 1].
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"

class Play_Area : public engine::Layer {
  public:
    // A new scene holding one table; empty when the table could not be created.
    static std::unique_ptr<engine::Scene> createScene();
    // The table of the running scene, or null.
    static Play_Area* running();

    bool init();
    ~Play_Area() override;

    // ---- touches and the back key (input.cpp) ----------------------------------------------------
    void onTouchesBegan(const std::vector<engine::Touch>& touches);
    void onTouchesMoved(const std::vector<engine::Touch>& touches);
    void onTouchesEnded(const std::vector<engine::Touch>& touches);
    void onKeyReleased(engine::KeyCode key);

    // ---- round cycle (rounds.cpp) -----------------------------------------------------------------
    void Start_Round();
    void Next_Round_fun();
    void Play_Round_Chack();
    void set_touch_on();
    void set_touch_off();
    void Update_Coin();

    // ---- scoring (scoring.cpp) ---------------------------------------------------------------------
    void Dice_Bord_Chack();
    void Dice_Chack();
    void text_Move_Effect(const std::string& text, engine::Vec2 point);

    // ---- the throw (dice.cpp) -----------------------------------------------------------------------
    void Dice_Box_Effect();
    void Dice_Create();
    void Chack_Which_Method_Call(int n);
    void Mehod_Dice_1();
    void Mehod_Dice_2();
    void Mehod_Dice_3();
    void Mehod_Dice_4();
    void Mehod_Dice_5();
    void location_Get(int i);
    void Dice_Animation();
    void Dice_Run_Time_Chack();
    void Roll_Sound();
    void Roll_Sound1();

    // ---- powers and panels (powers.cpp, panels.cpp, score_board.cpp, result.cpp) --------------------
    void Joker_Penal_Create();
    void Setting_Open();
    void Help_Penal_Create();
    void Frakle_Penal_Create();
    void help_layer_Create();
    void Add_Open(int mode);
    void next_View();

    // ---- automation (play_area_dump.cpp, dice.cpp) ---------------------------------------------------
    std::string_view typeName() const override { return "Play_Area"; }
    // out["table"] = every field by its name, "open_panel", and each node as engine::describeNode.
    void dumpState(nlohmann::json& out) const override;
    // The next throw deals these faces (1-6, 7 = joker) to dice 1, 2, ... instead of the face layouts;
    // dice beyond the list draw their face as usual. The joker power still turns die 6 into the joker.
    void forceNextFaces(std::vector<int> faces);
    // The few facts of the turn a player reads off the table, without building the dump: the
    // headless host's bot decides on these before every tap.
    struct Turn_Facts {
        const char* open_panel;  // as the dump's "open_panel"
        int Round_No;
        int Round_Points;  // Round_Score of the round in play (0 outside rounds 1-10)
        int Pick_Points;
        int Dice_To_Throw;
        int Dice_Left;
        int Board_Rows_Used;
        bool Dice_Pickable;
        int Game_Score;
        int Farkle_Count;     // Farkles of this game, counted when the Farkle sounds
        int Free_Roll_Count;  // free rolls of this game, six kept dice or the power
        int Help_Throws;      // free rolls since the last bank or lost Farkle (the face layouts read it)
        // The powers this game can still spend, each once: double, joker, free roll, second chance.
        bool Double_Left, Joker_Left, Free_Roll_Left, Second_Chance_Left;
    };
    Turn_Facts turnFacts() const;

  private:
    // ---- helpers of the build ------------------------------------------------------------------------
    void buildBoard();
    void buildScoreSheet();
    void buildControls();
    engine::Sprite* addSprite(const std::string& image, engine::Vec2 position, const std::string& name,
                              engine::Node* parent = nullptr, int zOrder = 0);
    engine::Label* addLabel(const std::string& text, float size, engine::Vec2 position,
                            const std::string& name, engine::Node* parent = nullptr, int zOrder = 0);
    // Touches off now and on again after `seconds` (any pending re-enable is replaced).
    void lockTouch(float seconds);

    // ---- round bookkeeping (rounds.cpp) --------------------------------------------------------------
    void commitTurn();
    // The bank button inactive: no pulse, full size, dimmed.
    void dimBankButton();
    // The round's points are lost: the Farkle stands.
    void loseRoundPoints();
    bool roundInPlay() const { return Round_No >= 1 && Round_No <= 10; }

    // ---- scoring (scoring.cpp) -----------------------------------------------------------------------
    void setSlotMarker(int row, int slot, int scoreIndex, bool overGap);
    void starBurstFromCup();

    // ---- input (input.cpp) ---------------------------------------------------------------------------
    bool isHit(const engine::Node* node, engine::Vec2 worldPoint) const;
    void routePopupTouch(engine::Vec2 worldPoint);
    void touchCup();
    void throwDice();
    // True when the touch was used (kept or put back a die).
    bool touchDiceAndBoard(engine::Vec2 worldPoint);
    void keepDie(int die);
    void putBack(int slot);
    void touchBankHelpPause(engine::Vec2 worldPoint);
    void bank();

    // ---- powers (powers.cpp) -------------------------------------------------------------------------
    void touchPowerButtons(engine::Vec2 worldPoint);
    void pressPower(int power);
    void spendPower();
    void markRoundPower(int power);
    void useDouble();
    void useFreeRoll();
    void openPowerPackScreen();
    void offerPower(int power);
    void withdrawPower(int power);
    engine::Sprite* powerIcon(int power) const { return Power_Icon[power - 1]; }
    void pressJokerFace(int face);

    // ---- panels (panels.cpp) --------------------------------------------------------------------------
    struct Modal {
        engine::ColorLayer* dim = nullptr;
        engine::Layer* layer = nullptr;
    };
    // A black dimming layer of alpha 170 over the whole view, at depth 250.
    engine::ColorLayer* addViewDim();
    // Shades the margin strip while a dimming layer is up (the strip draws above the panels).
    void visit(engine::DrawContext& ctx, const engine::Affine& parentTransform, std::uint8_t parentOpacity) override;
    // A dimming layer over the whole view and a panel layer at scale 0, both at depth 250; the old
    // layer of the same kind goes first.
    void createModal(Modal& modal);
    // createModal, the layer pops in (elastic, 0.2 s) and touch is locked for 0.5 s.
    void openModal(Modal& modal);
    // The layer shrinks after 0.5 s, the dimming layer goes after 0.7 s (running `afterDim` first).
    void shrinkModal(Modal& modal, bool elastic = true, std::function<void()> afterDim = {});
    // shrinkModal and touch locked for 1.0 s.
    void closeModal(Modal& modal);
    void pressPauseButton(int button);
    void pressFarkleButton(int button);
    void touchScoreBoard(engine::Vec2 worldPoint);
    void scrollScoreBoard(float x);
    void pressNoticeOk();
    void pressResultButton(int button);
    // A new table on the same stake ("PLAY AGAIN", restart) takes the stake again, as the level
    // screen's start does; false when the chips do not cover it: the chip shop is pushed instead.
    bool stakeNewTable();
    void closePopup();
    const char* openPanelName() const;

    // ---- data model ------------------------------------------------------------------------------------
    engine::Vec2 Score_Row_Pos[18];     // [i], rounds 1-10
    engine::Vec2 Board_Slot_Pos[7][8];  // [r][c]: row r 1-6, slot c from 0
    engine::TouchListener* Touch_Listener = nullptr;
    engine::KeyListener* Key_Listener = nullptr;
    engine::Sprite* Background = nullptr;
    engine::Sprite* Score_Row_Green[10] = {};
    engine::Sprite* Bid_Panel = nullptr;
    engine::Sprite* Cup = nullptr;
    engine::Sprite* Cup_Idle = nullptr;
    engine::Sprite* Dice[6] = {};
    engine::Sprite* Board_Slot[7][8] = {};  // [r][c]: row r 1-6, slot c 1 to 7 - r
    engine::Sprite* Farkle_Banner = nullptr;
    engine::Sprite* Bank_Button = nullptr;
    engine::Sprite* Score_Row_Red[10] = {};
    engine::Sprite* Next_Roll_Sign = nullptr;
    engine::Sprite* Tap_Hint = nullptr;
    engine::Sprite* Pause_Button = nullptr;
    engine::Sprite* Power_Icon[4] = {};
    engine::Sprite* Mode_Banner = nullptr;
    engine::Sprite* Score_Row_Power[10][6] = {};  // four marks a row
    engine::Sprite* Help_Button = nullptr;
    engine::Sprite* Power_Count_Panel = nullptr;
    int Board_Rows_Used = 0;  // the board row of the current throw, 0 before the first of a turn
    int Row_Slots[6] = {};    // dice thrown into each board row
    int Dice_To_Throw = 0;
    int Dice_Spot[6] = {};       // landing spot 1-12 of each die
    int Row_Kept[6] = {};        // kept dice of each board row, packed into its first slots
    int Slot_Die[7][8] = {};     // which thrown die (1-6) sits in the slot, 0 = none
    int Slot_Mark[7][8] = {};    // 0 empty, 1 scores, 2 does not score
    int Slot_Points[7][8] = {};  // points credited to the slot
    int Slot_Seen[7][8] = {};    // the die last reported for the slot
    int Dice_Left = 0;
    int Round_No = 0;  // 1-10; 11 = the game is over
    int Round_Score[11] = {};
    int Row_Points[6] = {};
    int Game_Score = 0;
    int Pick_Points = 0;
    int Turn_Points = 0;
    int Score_Sum = 0;
    int Round_Carry = 0;
    bool Has_Score = false;
    bool Free_Roll = false;
    bool Game_Over = false;
    bool Power_Used[4] = {};
    bool Double_Used = false;
    bool Joker_Dealt = false;
    bool Free_Roll_Used = false;
    bool Second_Chance_Used = false;
    bool Throw_Locked = false;
    bool Dice_Pickable = false;
    bool Die_Returned = false;
    bool Fresh_Throw = false;
    bool Farkle_Saved = false;
    bool Skip_Commit = false;
    int Help_Throws = 0;
    int Farkle_Count = 0;
    int Free_Roll_Count = 0;
    int Kept_Dead = 0;
    bool Pause_Open = false;
    bool Help_Open = false;
    bool Joker_Panel_Open = false;
    bool Farkle_Panel_Open = false;
    int Notice_Mode = 0;  // 0 none, 1-3 a notice, 4 the result
    int Next_View_Choice = 0;
    engine::Layer* Score_Board_Layer = nullptr;
    int Page_No = 0;  // from 0
    int Page_Count = 0;
    int Event_Kind = 0;
    int Event_Slot = 0;
    engine::Label* Score_Row_No_Label[10] = {};
    engine::Label* Score_Row_Points_Label[10] = {};
    engine::Label* Score_Row_Farkle_Label[10] = {};
    engine::Label* Row_Points_Label[6] = {};
    engine::Label* Game_Score_Label = nullptr;
    engine::Label* Float_Text_Label = nullptr;
    engine::Label* Mode_Label = nullptr;
    int Face_Count[7] = {};    // dice of the throw showing face f at [f - 1]; f = 7 is the joker
    int Face_Dice[7][8] = {};  // [f - 1][i] = i when die i (1-6) shows face f
    int Dice_Face[6] = {};     // face of each die, 7 = the joker
    std::string Mode_Name[10];
    engine::Label* Goal_Label = nullptr;
    engine::Label* Bet_Label = nullptr;
    engine::Label* Win_Label = nullptr;
    engine::Label* Power_Count_Label = nullptr;

    // ---- further nodes --------------------------------------------------------------------------------
    engine::Sprite* Round_Banner = nullptr;
    engine::Sprite* Ad_Size = nullptr;

    Modal Pause_Panel;
    engine::Sprite* Pause_Panel_Image = nullptr;
    engine::Sprite* Pause_Panel_Button[4] = {};
    engine::Label* Pause_Score_Label = nullptr;
    engine::Label* Pause_Goal_Label = nullptr;

    Modal Help_Panel;
    engine::Sprite* Help_Panel_Image = nullptr;
    engine::Sprite* Help_Close_Button = nullptr;

    Modal Joker_Panel;
    engine::Sprite* Joker_Panel_Image = nullptr;
    engine::Sprite* Joker_Face_Button[6] = {};

    Modal Farkle_Panel;
    engine::Sprite* Farkle_Popup_Image = nullptr;
    engine::Sprite* Farkle_Text_Image = nullptr;
    engine::Sprite* Farkle_Countdown = nullptr;
    engine::Sprite* Farkle_Panel_Button[2] = {};

    engine::ColorLayer* Score_Board_Dim = nullptr;
    engine::Sprite* Score_Board_Image = nullptr;
    engine::ScrollView* Score_Board_Scroll = nullptr;
    engine::Sprite* Score_Board_Page[4] = {};
    engine::Sprite* Score_Board_Next = nullptr;
    engine::Sprite* Score_Board_Previous = nullptr;
    engine::Sprite* Score_Board_Close = nullptr;

    Modal Popup;  // notices and the result
    engine::Sprite* Popup_Box = nullptr;
    engine::Sprite* Notice_OK_Button = nullptr;
    engine::Sprite* Result_Button[2] = {};
    engine::Label* Result_Bet_Label = nullptr;
    engine::Label* Result_Score_Label = nullptr;
    engine::Label* Result_Goal_Label = nullptr;
    engine::Label* Result_Win_Label = nullptr;

    // ---- private state -----------------------------------------------------------------------------------
    // A commit already folded the kept rows into the round since the row was last scored; another
    // commit before the next scoring would count them twice.
    bool commitDone_ = false;
    std::optional<std::vector<int>> forcedFaces_;  // faces of the next throw, set by automation
};

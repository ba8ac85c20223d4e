// The table's state for the automation interface: every field under its own name, arrays with their
// declared sizes, nodes as engine::describeNode (labels with their "text").
#include "common/globals.h"
#include "engine/json.h"
#include "engine/label.h"
#include "table/play_area.h"

namespace {

using engine::Json;

// nlohmann turns a braced list into an object when each item is a pair starting with a string, so
// this gives {"x": .., "y": ..} and not nested arrays.
Json point(engine::Vec2 p) {
    return {{"x", p.x}, {"y", p.y}};
}

// A null pointer becomes a JSON null, so its key or array position stays in the dump. A pointer
// that is not null has to refer to a live node, because it is described on the spot.
Json node(const engine::Node* n) {
    return n ? engine::describeNode(n) : Json(nullptr);
}

// For a null label, node() returns a JSON null and the guard leaves it so; indexing that null with
// "text" would turn it into an object and hide that the label is absent.
Json label(const engine::Label* l) {
    Json j = node(l);
    if (l) j["text"] = l->string();
    return j;
}

// Taking the array by reference lets the compiler deduce N, so the output has the declared length
// and unused entries are included. A plain pointer would not match.
template <class T, std::size_t N, class F>
Json array(const T (&values)[N], F&& each) {
    Json j = Json::array();
    for (const auto& v : values) j.push_back(each(v));
    return j;
}

// For elements that JSON can hold directly. The parentheses in Json(v) matter: braces could wrap
// the value in a one-element array.
template <class T, std::size_t N>
Json array(const T (&values)[N]) {
    return array(values, [](const T& v) { return Json(v); });
}

// Each row is passed on as a reference to an array of M, which keeps its length for array(). The
// result is nested as [row][column], with the same indexes as the C++ array.
template <class T, std::size_t N, std::size_t M, class F>
Json grid(const T (&values)[N][M], F&& each) {
    return array(values, [&](const T(&row)[M]) { return array(row, each); });
}

template <class T, std::size_t N, std::size_t M>
Json grid(const T (&values)[N][M]) {
    return grid(values, [](const T& v) { return Json(v); });
}

}  // namespace

// The order decides when several conditions hold. Joker_Penal_Create sets isPoppupOpen along with
// Joker_Panel_Open, so the panels' own flags are tested before the popup.
const char* Play_Area::openPanelName() const {
    if (Pause_Open) return "pause";
    if (Joker_Panel_Open) return "joker";
    if (Farkle_Panel_Open) return "farkle";
    if (Help_Open) return "help";
    // Add_Open(4) builds the result, and 4 also passes the test for a notice below, so it is
    // tested first. Notice_Mode alone is not enough: pressResultButton clears isPoppupOpen but
    // leaves the mode at 4.
    if (isPoppupOpen && Notice_Mode == 4) return "result";
    if (isPoppupOpen && Notice_Mode >= 1) return "notice";
    // The board has no open flag, and its layer stays in place after closing with its scale at 0.
    // While it shrinks it still counts as open until the scale has fallen to 0.5.
    if (Score_Board_Layer && Score_Board_Layer->scale() > 0.5f) return "score_board";
    return "none";
}

Play_Area::Turn_Facts Play_Area::turnFacts() const {
    // Round_No goes on to 11 when the tenth round closes, one past the last entry of Round_Score,
    // so the finished game reports 0 points here.
    const int roundPoints = Round_No >= 0 && Round_No < 11 ? Round_Score[Round_No] : 0;
    // The values are matched to the fields of Turn_Facts by position, so a new or moved field has
    // to change in both places. The last four are negated to say what is still available. The
    // joker also counts as gone once dealt, the same test Start_Round makes before offering it;
    // power k is stored at Power_Used[k - 1], hence index 1 for power 2.
    return {openPanelName(), Round_No,      roundPoints, Pick_Points,  Dice_To_Throw,  Dice_Left,
            Board_Rows_Used, Dice_Pickable, Game_Score,  Farkle_Count, Free_Roll_Count, Help_Throws,
            !Double_Used,    !Power_Used[1] && !Joker_Dealt, !Free_Roll_Used, !Second_Chance_Used};
}

// The state is gathered in a local object and stored under "table" at the end, which replaces an
// earlier "table" and leaves the other keys of out alone.
void Play_Area::dumpState(nlohmann::json& out) const {
    Json t = Json::object();
    t["open_panel"] = openPanelName();

    t["Score_Row_Pos"] = array(Score_Row_Pos, point);
    t["Board_Slot_Pos"] = grid(Board_Slot_Pos, point);
    // A missing listener and a disabled one both read as enabled false.
    t["Touch_Listener"] = {{"enabled", Touch_Listener && Touch_Listener->isEnabled()}};
    t["Key_Listener"] = {{"enabled", Key_Listener && Key_Listener->isEnabled()}};
    t["Background"] = node(Background);
    t["Score_Row_Green"] = array(Score_Row_Green, node);
    t["Bid_Panel"] = node(Bid_Panel);
    t["Cup"] = node(Cup);
    t["Cup_Idle"] = node(Cup_Idle);
    // Play_Round_Chack removes the dice and nulls their pointers, so between turns this is an
    // array of nulls with its length unchanged.
    t["Dice"] = array(Dice, node);
    t["Board_Slot"] = grid(Board_Slot, node);
    t["Farkle_Banner"] = node(Farkle_Banner);
    t["Bank_Button"] = node(Bank_Button);
    t["Score_Row_Red"] = array(Score_Row_Red, node);
    t["Next_Roll_Sign"] = node(Next_Roll_Sign);
    t["Tap_Hint"] = node(Tap_Hint);
    t["Pause_Button"] = node(Pause_Button);
    t["Power_Icon"] = array(Power_Icon, node);
    t["Mode_Banner"] = node(Mode_Banner);
    t["Score_Row_Power"] = grid(Score_Row_Power, node);
    t["Help_Button"] = node(Help_Button);
    t["Power_Count_Panel"] = node(Power_Count_Panel);
    t["Board_Rows_Used"] = Board_Rows_Used;
    t["Row_Slots"] = array(Row_Slots);
    t["Dice_To_Throw"] = Dice_To_Throw;
    t["Dice_Spot"] = array(Dice_Spot);
    // Row_Kept, like Row_Points, holds board row r at index r - 1, while the Slot_ grids hold it
    // at [r]. For row 2, read Row_Kept[1] but Slot_Die[2][c]. Index 0 of the grids is dumped too,
    // so positions are not shifted.
    t["Row_Kept"] = array(Row_Kept);
    t["Slot_Die"] = grid(Slot_Die);
    t["Slot_Mark"] = grid(Slot_Mark);
    t["Slot_Points"] = grid(Slot_Points);
    t["Slot_Seen"] = grid(Slot_Seen);
    t["Dice_Left"] = Dice_Left;
    t["Round_No"] = Round_No;
    // Indexed by the round number, with entry 0 left out of the sums. The Score_Row_ arrays start
    // at 0 instead: round 3 is Round_Score[3] but Score_Row_Points_Label[2].
    t["Round_Score"] = array(Round_Score);
    t["Row_Points"] = array(Row_Points);
    t["Game_Score"] = Game_Score;
    t["Pick_Points"] = Pick_Points;
    t["Turn_Points"] = Turn_Points;
    t["Score_Sum"] = Score_Sum;
    t["Round_Carry"] = Round_Carry;
    t["Has_Score"] = Has_Score;
    t["Free_Roll"] = Free_Roll;
    t["Game_Over"] = Game_Over;
    t["Power_Used"] = array(Power_Used);
    t["Double_Used"] = Double_Used;
    t["Joker_Dealt"] = Joker_Dealt;
    t["Free_Roll_Used"] = Free_Roll_Used;
    t["Second_Chance_Used"] = Second_Chance_Used;
    t["Throw_Locked"] = Throw_Locked;
    t["Dice_Pickable"] = Dice_Pickable;
    t["Die_Returned"] = Die_Returned;
    t["Fresh_Throw"] = Fresh_Throw;
    t["Farkle_Saved"] = Farkle_Saved;
    t["Skip_Commit"] = Skip_Commit;
    t["Help_Throws"] = Help_Throws;
    t["Farkle_Count"] = Farkle_Count;
    t["Free_Roll_Count"] = Free_Roll_Count;
    t["Kept_Dead"] = Kept_Dead;
    t["Pause_Open"] = Pause_Open;
    t["Help_Open"] = Help_Open;
    t["Joker_Panel_Open"] = Joker_Panel_Open;
    t["Farkle_Panel_Open"] = Farkle_Panel_Open;
    t["Notice_Mode"] = Notice_Mode;
    t["Next_View_Choice"] = Next_View_Choice;
    t["Score_Board_Layer"] = node(Score_Board_Layer);
    t["Page_No"] = Page_No;
    t["Page_Count"] = Page_Count;
    t["Event_Kind"] = Event_Kind;
    t["Event_Slot"] = Event_Slot;
    t["Score_Row_No_Label"] = array(Score_Row_No_Label, label);
    t["Score_Row_Points_Label"] = array(Score_Row_Points_Label, label);
    t["Score_Row_Farkle_Label"] = array(Score_Row_Farkle_Label, label);
    t["Row_Points_Label"] = array(Row_Points_Label, label);
    t["Game_Score_Label"] = label(Game_Score_Label);
    t["Float_Text_Label"] = label(Float_Text_Label);
    t["Mode_Label"] = label(Mode_Label);
    // Faces are stored from 0. When the joker takes face 4, Face_Count[3] grows by 1 and
    // Face_Dice[3][6] becomes 6.
    t["Face_Count"] = array(Face_Count);
    t["Face_Dice"] = grid(Face_Dice);
    t["Dice_Face"] = array(Dice_Face);
    t["Mode_Name"] = array(Mode_Name);
    t["Goal_Label"] = label(Goal_Label);
    t["Bet_Label"] = label(Bet_Label);
    t["Win_Label"] = label(Win_Label);
    t["Power_Count_Label"] = label(Power_Count_Label);

    t["Round_Banner"] = node(Round_Banner);
    t["Ad_Size"] = node(Ad_Size);
    t["Pause_Panel_Layer"] = node(Pause_Panel.layer);
    t["Pause_Panel_Image"] = node(Pause_Panel_Image);
    t["Pause_Panel_Button"] = array(Pause_Panel_Button, node);
    t["Pause_Score_Label"] = label(Pause_Score_Label);
    t["Pause_Goal_Label"] = label(Pause_Goal_Label);
    t["Help_Panel_Layer"] = node(Help_Panel.layer);
    t["Help_Panel_Image"] = node(Help_Panel_Image);
    t["Help_Close_Button"] = node(Help_Close_Button);
    t["Joker_Panel_Layer"] = node(Joker_Panel.layer);
    t["Joker_Panel_Image"] = node(Joker_Panel_Image);
    t["Joker_Face_Button"] = array(Joker_Face_Button, node);
    t["Farkle_Panel_Layer"] = node(Farkle_Panel.layer);
    t["Farkle_Popup_Image"] = node(Farkle_Popup_Image);
    t["Farkle_Text_Image"] = node(Farkle_Text_Image);
    t["Farkle_Countdown"] = node(Farkle_Countdown);
    t["Farkle_Panel_Button"] = array(Farkle_Panel_Button, node);
    t["Score_Board_Image"] = node(Score_Board_Image);
    t["Score_Board_Scroll"] = node(Score_Board_Scroll);
    // The offset is added to the object just stored. Without the guard, a missing scroll view
    // would be dereferenced.
    if (Score_Board_Scroll) t["Score_Board_Scroll"]["offset"] = point(Score_Board_Scroll->contentOffset());
    t["Score_Board_Page"] = array(Score_Board_Page, node);
    t["Score_Board_Next"] = node(Score_Board_Next);
    t["Score_Board_Previous"] = node(Score_Board_Previous);
    t["Score_Board_Close"] = node(Score_Board_Close);
    t["Popup_Layer"] = node(Popup.layer);
    t["Popup_Box"] = node(Popup_Box);
    t["Notice_OK_Button"] = node(Notice_OK_Button);
    t["Result_Button"] = array(Result_Button, node);
    t["Result_Bet_Label"] = label(Result_Bet_Label);
    t["Result_Score_Label"] = label(Result_Score_Label);
    t["Result_Goal_Label"] = label(Result_Goal_Label);
    t["Result_Win_Label"] = label(Result_Win_Label);
    out["table"] = std::move(t);
}

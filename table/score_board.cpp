// The scoring board shown at the first game: four pages of scoring examples in a scroll view that
// only its next and previous buttons move. Closing it starts the first round.
#include "common/globals.h"
#include "engine/action.h"
#include "screen_base/button_actions.h"
#include "screen_base/node_names.h"
#include "table/play_area.h"
#include "table/table_style.h"

namespace {


}  // namespace

// Unlike the other panels the board is up at once: no pop-in, no touch lock, no open flag. The
// table knows it is up by its scale.
void Play_Area::help_layer_Create() {
    using namespace engine::act;
    // Pages count from 0, so Page_No runs from 0 to 3 and the last page is Page_Count - 1.
    Page_Count = 4;
    Page_No = 0;
    // Closing only shrinks the layer to scale 0, so a board from an earlier call may still be
    // attached and has to go before the pointer is overwritten.
    if (Score_Board_Layer) Score_Board_Layer->removeFromParent();
    if (Score_Board_Dim) Score_Board_Dim->removeFromParent();

    Score_Board_Dim = addViewDim();
    auto layer = engine::Layer::create();
    layer->setContentSize(kDesignArea);
    layer->setName("Score_Board_Layer");
    Score_Board_Layer = addChild(std::move(layer), kPanelDepth);

    Score_Board_Image = addSprite("help_second_Bord.png", {568, 320}, "Score_Board_Image", Score_Board_Layer);
    auto pages = std::make_unique<engine::Node>();
    engine::Size page;
    for (int i = 1; i <= 4; ++i) {
        auto sprite = engine::Sprite::create("help_second_Bord_item_" + std::to_string(i) + ".png");
        // The first page's size sets the spacing, the view and the container for all four. It is
        // read before the sprite is moved into pages.
        if (i == 1) page = sprite->contentSize();
        sprite->setName(indexedName("Score_Board_Page", i));
        // Page centres lie half a page in from each page's left edge: with a width of 400 they
        // fall at x = 200, 600, 1000 and 1400.
        sprite->setPosition((static_cast<float>(i) - 0.5f) * page.width, page.height / 2);
        Score_Board_Page[i - 1] = pages->addChild(std::move(sprite));
    }
    pages->setContentSize({4 * page.width, page.height});
    auto scroll = engine::ScrollView::create(page, std::move(pages));
    scroll->setTouchEnabled(false);
    scroll->setName("Score_Board_Scroll");
    const auto board = Score_Board_Image->contentSize();
    // Half of the leftover space goes on each side. The scroll view becomes a child of the board
    // image, so this position is relative to the image and not to the layer.
    scroll->setPosition((board.width - page.width) / 2, (board.height - page.height) / 2);
    Score_Board_Scroll = Score_Board_Image->addChild(std::move(scroll));

    Score_Board_Next = addSprite("Next_help_Btn.png", {783, 180}, "Score_Board_Next", Score_Board_Layer);
    Score_Board_Previous =
        addSprite("Next_help_Btn.png", {346, 180}, "Score_Board_Previous", Score_Board_Layer);
    Score_Board_Previous->setFlippedX(true);
    // Opacity doubles as the enabled state: touchScoreBoard ignores an arrow that is not at kLit.
    // The board opens on page 0, where there is nothing to go back to.
    Score_Board_Previous->setOpacity(kDimmed);
    Score_Board_Close = addSprite("Video_Cancel_Btn.png", {840, 490}, "Score_Board_Close", Score_Board_Layer);

    Score_Board_Layer->runAction(easeElasticInOut(scaleTo(0.2f, 1.0f), 0.3f));
}

void Play_Area::touchScoreBoard(engine::Vec2 point) {
    using namespace engine::act;
    if (isHit(Score_Board_Close, point)) {
        lockTouch(0.75f);
        Score_Board_Close->runAction(pressPulse());
        // The layer waits 0.5 s and shrinks for 0.2 s; the dim goes at 0.7 s, as the shrinking
        // ends, and the round starts at 1.0 s.
        Score_Board_Layer->runAction(sequence(delay(0.5f), easeElasticInOut(scaleTo(0.2f, 0), 0.3f)));
        if (Score_Board_Dim) Score_Board_Dim->runAction(sequence(delay(0.7f), removeSelf()));
        // Cleared at once, since the action removes the node later and help_layer_Create would
        // otherwise use a stale pointer.
        Score_Board_Dim = nullptr;
        scheduleOnce("Start_Round", 1.0f, [this] { Start_Round(); });
    }
    const float pageWidth = Score_Board_Page[0]->contentSize().width;
    if (isHit(Score_Board_Next, point) && Score_Board_Next->opacity() == kLit) {
        lockTouch(0.75f);
        Page_No += 1;
        if (Page_No == Page_Count - 1) Score_Board_Next->setOpacity(kDimmed);
        Score_Board_Previous->setOpacity(kLit);
        Score_Board_Next->runAction(pressPulse());
        // Content moves left to show later pages: at a width of 400, going from page 0 to page 1
        // scrolls to -400.
        scrollScoreBoard(-(pageWidth * static_cast<float>(Page_No)));
    }
    if (isHit(Score_Board_Previous, point) && Score_Board_Previous->opacity() == kLit) {
        lockTouch(0.75f);
        Page_No -= 1;
        if (Page_No == 0) Score_Board_Previous->setOpacity(kDimmed);
        Score_Board_Next->setOpacity(kLit);
        Score_Board_Previous->runAction(pressPulse());
        // One point further left than the next button's target for the same page.
        scrollScoreBoard(-(pageWidth * static_cast<float>(Page_No)) - 1);
    }
}

// Only x changes; the current y is passed back. The 0.25 s scroll is shorter than the 0.75 s both
// arrows give to lockTouch.
void Play_Area::scrollScoreBoard(float x) {
    Score_Board_Scroll->setContentOffset({x, Score_Board_Scroll->contentOffset().y}, 0.25f);
}

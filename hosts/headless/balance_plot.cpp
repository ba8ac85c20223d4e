/*
 * Draws the balance rows as a PNG with two panels side by side, one for each staked mode, plotting
 * win rate against stake row. writeBalancePlot owns the surface and sets the background and font;
 * drawPanel draws the frame, the grid and then each level, ending each with drawOptimum for the
 * solver's line and the optimal bot's squares. They all share one cairo context, so the colour,
 * dash and line width set by one step carry into the next until changed.
 */
#include "hosts/headless/balance_plot.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <string>

#include "engine/log.h"

namespace {

constexpr int kWidth = 1200, kHeight = 480;
// All in pixels. The panels span 70 to 550 and 660 to 1140, which leaves room on the left of each
// for the rate labels, and both end at y = 400, above the captions and the legend.
constexpr double kPanelWidth = 480, kPanelTop = 60, kPanelHeight = 340, kPanelLeft[] = {70, 660};
// The right end of the stake axis for every level, so that the levels share one scale; a higher
// row would be drawn outside the frame.
constexpr int kHighestRow = 18;

struct Rgb {
    double r, g, b;
};
// Indexed by level - 1, and used by both the panels and the legend, so the two always agree.
constexpr Rgb kLevelColour[] = {
    {0.12, 0.47, 0.71}, {1.0, 0.50, 0.05}, {0.17, 0.63, 0.17}, {0.84, 0.15, 0.16}};

// y is the baseline. Centring also takes off the bearing, the gap between the origin and the ink:
// at x = 100, a width of 20 and a bearing of 1 start the text at 89, so the ink runs from 90 to
// 110. The size must be set before measuring.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_move_to(cr, centred ? x - extents.width / 2 - extents.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

// The solver's chance as a dashed line across the panel, the optimal bot's rate as a hollow square
// with its interval, a little to the right of the heuristic bot's point.
template <class X, class Y>
void drawOptimum(cairo_t* cr, const std::vector<BalanceRow>& rows, int mode, int level, double left, X px, Y py,
                 double shift) {
    const double dashes[] = {6, 4};
    // The level's rows all carry the same solver's chance, so the first match is enough and the
    // loop stops there.
    for (const auto& r : rows) {
        if (r.mode != mode || r.level != level) continue;
        cairo_set_line_width(cr, 1.5);
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_move_to(cr, left + 2, py(r.optimalChance));
        cairo_line_to(cr, left + kPanelWidth - 2, py(r.optimalChance));
        cairo_stroke(cr);
        // Back to solid lines; otherwise the bars and squares below, and the next level's lines,
        // would be dashed too.
        cairo_set_dash(cr, nullptr, 0, 0);
        break;
    }
    for (const auto& r : rows) {
        if (r.mode != mode || r.level != level || r.optimalGames == 0) continue;
        // The 9 pixels come on top of the level's own shift, so level 1's square stands 3 to the
        // right of the row's position and level 4's 15.
        const double x = px(r.row) + shift + 9;
        const double rate = static_cast<double>(r.optimalWins) / r.optimalGames;
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, x, py(r.optimalLow));
        cairo_line_to(cr, x, py(r.optimalHigh));
        cairo_stroke(cr);
        cairo_rectangle(cr, x - 3.5, py(rate) - 3.5, 7, 7);
        cairo_stroke(cr);
    }
}

void drawPanel(cairo_t* cr, const std::vector<BalanceRow>& rows, int mode, double left) {
    // Row 1 falls 10 pixels inside the left edge and row 18 the same inside the right, about 27
    // pixels a row. Taking row as a double keeps the division from truncating.
    auto px = [&](double row) { return left + 10 + (row - 1) / (kHighestRow - 1) * (kPanelWidth - 20); };
    // Cairo's y grows downwards, so the rate is flipped: 1 maps to 60, 0.5 to 230 and 0 to 400.
    auto py = [&](double rate) { return kPanelTop + (1 - rate) * kPanelHeight; };

    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, left, kPanelTop, kPanelWidth, kPanelHeight);
    cairo_stroke(cr);
    for (int tenth = 0; tenth <= 10; tenth += 2) {
        const double y = py(tenth / 10.0);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_move_to(cr, left, y);
        cairo_line_to(cr, left + kPanelWidth, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        char label[8];
        std::snprintf(label, sizeof label, "%.1f", tenth / 10.0);
        text(cr, left - 34, y + 4, label, 12);
    }
    for (int row : {1, 4, 8, 12, 16, 18})
        text(cr, px(row), kPanelTop + kPanelHeight + 18, std::to_string(row), 12, true);
    text(cr, left + kPanelWidth / 2, kPanelTop + kPanelHeight + 38, "stake row", 14, true);
    text(cr, left + kPanelWidth / 2, kPanelTop - 14, mode == 2 ? "CLASSIC: win rate" : "PLAY RISK: win rate",
         16, true);


    for (int level = 1; level <= 4; ++level) {
        const auto& colour = kLevelColour[level - 1];
        // The levels stand a little apart where their rows coincide.
        const double shift = (level - 2.5) * 4;
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_set_line_width(cr, 2);
        bool first = true;
        // Joins the points in the order of the rows, which playBalance gives by rising stake. Rows
        // without games are skipped, since they have no rate, and the line runs straight on to the
        // next one.
        for (const auto& r : rows) {
            if (r.mode != mode || r.level != level || r.games == 0) continue;
            const double rate = static_cast<double>(r.wins) / r.games;
            if (first) {
                cairo_move_to(cr, px(r.row) + shift, py(rate));
            } else {
                cairo_line_to(cr, px(r.row) + shift, py(rate));
            }
            first = false;
        }
        cairo_stroke(cr);
        // A second pass, so that the bars and dots lie on top of the finished line.
        for (const auto& r : rows) {
            if (r.mode != mode || r.level != level || r.games == 0) continue;
            const double rate = static_cast<double>(r.wins) / r.games;
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, px(r.row) + shift, py(r.winLow));
            cairo_line_to(cr, px(r.row) + shift, py(r.winHigh));
            cairo_stroke(cr);
            cairo_arc(cr, px(r.row) + shift, py(rate), 3.5, 0, 6.2832);
            cairo_fill(cr);
        }
        // Takes no colour of its own: it draws in the level's, still set on the context.
        drawOptimum(cr, rows, mode, level, left, px, py, shift);
    }
}

}  // namespace

bool writeBalancePlot(const std::vector<BalanceRow>& rows, const std::string& pngPath) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 surface starts out black, so it is painted white first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    drawPanel(cr, rows, 2, kPanelLeft[0]);
    drawPanel(cr, rows, 3, kPanelLeft[1]);
    for (int level = 1; level <= 4; ++level) {
        const auto& colour = kLevelColour[level - 1];
        // The entries start at x = 380, 500, 620 and 740, under both panels.
        const double x = 380 + (level - 1) * 120, y = kHeight - 16;
        cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
        cairo_rectangle(cr, x, y - 10, 24, 4);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, x + 30, y - 4, "level " + std::to_string(level), 13);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    text(cr, kWidth / 2.0, 24,
         "dots: heuristic bot; squares: optimal bot; dashed: the solver's optimum (bars: 95 % intervals)", 13,
         true);
    // The context goes first; the surface has its own reference and lives on to be written. Had
    // creating it failed, cairo would have ignored the drawing calls and the write would report
    // the error.
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    // The text went through fontconfig's caches; the plot is the program's last drawing, so both
    // libraries let go of them here.
    cairo_debug_reset_static_data();
    // Must follow cairo's reset, because cairo's font caches hold fontconfig objects. The reset in
    // turn needs the context and the surface gone.
    FcFini();
    if (!written) engine::log("balance: cannot write the plot '%s'", pngPath.c_str());
    return written;
}

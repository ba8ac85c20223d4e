// The parts of the pack, each written by its own file; each part writes its files through the
// writer and may run on its own thread. The image parts draw in points at the thread's drawing
// density (canvas.h) and run once for each density; the others write the data files once.
#pragma once

#include "tools/artgen/asset_writer.h"

namespace artgen {

void generateDiceArt(AssetWriter& out);       // dice_art.cpp: thrown, kept and joker-choice dice
void generateTableArt(AssetWriter& out);      // table_art.cpp: felt, score sheet, cup, table buttons
void generateTableMarks(AssetWriter& out);    // table_marks.cpp: banners, score tags, powers, stars
void generateTablePanels(AssetWriter& out);   // table_panels.cpp: notices, result, pause, Farkle, joker
void generateHelpArt(AssetWriter& out);       // help_art.cpp: how-to-play panel and scoring pages
void generateMenuArt(AssetWriter& out);       // menu_art.cpp: splash and home screens, falling coins
void generateSelectionArt(AssetWriter& out);  // selection_art.cpp: mode and level screens
void generateEconomyArt(AssetWriter& out);    // economy_art.cpp: video offer, loading, reward popup
void generateShopArt(AssetWriter& out);       // shop_art.cpp: power packs and chip shop
void generateWheelArt(AssetWriter& out);      // wheel_art.cpp: the daily spin wheel
void generateParticleTexture(AssetWriter& out);  // particles.cpp: the burst's star

void generateSoundEffects(AssetWriter& out);  // sound_effects.cpp
void generateMusic(AssetWriter& out);         // music.cpp: the background loop
void generateParticles(AssetWriter& out);     // particles.cpp: the play-button burst's list

}  // namespace artgen

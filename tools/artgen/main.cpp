// Writes the game's art and sound pack into the folder given on the command line:
//   farkle_artgen OUTPUT_FOLDER
// Every image is drawn with cairo, every sound synthesised, the particle file written and the font
// copied; then the pack is checked against the catalogue of names the game uses. Exit status 0 when
// every name was written, 1 otherwise (the build stops), 2 on a bad command line.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "tools/artgen/asset_catalogue.h"
#include "tools/artgen/asset_writer.h"
#include "tools/artgen/generators.h"
#include "tools/artgen/text.h"

namespace {

// The labels' font: a free condensed bold face, installed under the name the game asks for. The
// screens place texts such as "SCORE : %d" and "GOAL : %d" side by side at sizes meant for a narrow
// face; a wide one makes them run into each other.
constexpr const char* kFontSource = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf";
constexpr const char* kFontName = "adventpro.ttf";

// Fontconfig builds its caches on first use; do that once before the drawing threads start.
void warmUpFonts() {
    artgen::Canvas canvas(8, 8);
    artgen::textWidth(canvas.cr(), "Farkle", artgen::TextStyle{});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::string folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "artgen: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }

    artgen::AssetWriter out(folder);
    warmUpFonts();
    using Part = void (*)(artgen::AssetWriter&);
    const Part parts[] = {
        artgen::generateTableArt,   artgen::generateMenuArt,      artgen::generateSelectionArt,
        artgen::generateWheelArt,   artgen::generateHelpArt,      artgen::generateTablePanels,
        artgen::generateEconomyArt, artgen::generateShopArt,      artgen::generateDiceArt,
        artgen::generateTableMarks, artgen::generateSoundEffects, artgen::generateMusic,
        artgen::generateParticles};
    std::vector<std::thread> workers;
    for (const Part part : parts) workers.emplace_back(part, std::ref(out));
    for (std::thread& worker : workers) worker.join();
    out.copy(kFontName, kFontSource);

    int problems = 0;
    for (const std::string& message : out.errors()) {
        std::fprintf(stderr, "artgen: %s\n", message.c_str());
        ++problems;
    }
    const std::set<std::string> written = out.written();
    const std::vector<std::string> expected = artgen::expectedAssetNames();
    for (const std::string& name : expected) {
        if (!written.contains(name)) {
            std::fprintf(stderr, "artgen: missing %s\n", name.c_str());
            ++problems;
        }
    }
    for (const std::string& name : written) {
        if (!std::binary_search(expected.begin(), expected.end(), name)) {
            std::fprintf(stderr, "artgen: %s is not in the catalogue\n", name.c_str());
            ++problems;
        }
    }
    // Release cairo's and fontconfig's caches, so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("artgen: %zu assets in %s (%.2f s)\n", written.size(), folder.c_str(), seconds);
    return problems == 0 ? 0 : 1;
}

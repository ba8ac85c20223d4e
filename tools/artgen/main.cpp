// Writes the game's art and sound pack into the folder given on the command line:
//   farkle_artgen OUTPUT_FOLDER                the pack: every file at 1x in OUTPUT_FOLDER, and every
//                                              image again at 2x, same name, in OUTPUT_FOLDER/2x
//   farkle_artgen --density D OUTPUT_FOLDER    only the images, drawn at D pixels per point (a
//                                              reference for measuring what a screen shows)
// Every image is drawn with cairo, every sound synthesised, the particle file written and the font
// copied; then each folder is checked against the catalogue of names the game uses. Exit status 0
// when every name was written, 1 otherwise (the build stops), 2 on a bad command line.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/asset_catalogue.h"
#include "tools/artgen/asset_writer.h"
#include "tools/artgen/generators.h"
#include "tools/artgen/text.h"

namespace {

// Every font the game names, installed under that name from a free face of the same kind.
struct PackedFont {
    const char* name;
    const char* source;
};
constexpr PackedFont kFonts[] = {
    // The labels' font: a condensed bold face. The screens place texts such as "SCORE : %d" and
    // "GOAL : %d" side by side at sizes meant for a narrow face; a wide one makes them run into
    // each other.
    {"adventpro.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf"},
    // The reward popup's chip count asks for the system family "Arial Rounded MT Bold"; the pack
    // carries a rounded bold sans under the family's name, so every host shows the same face.
    {"Arial Rounded MT Bold.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"},
};

// The folder of the 2x images inside the pack; the engine looks there for its high-density set.
constexpr const char* kHighDensityFolder = "2x";

using Part = void (*)(artgen::AssetWriter&);

constexpr Part kImageParts[] = {
    artgen::generateTableArt,   artgen::generateMenuArt,    artgen::generateSelectionArt,
    artgen::generateWheelArt,   artgen::generateHelpArt,    artgen::generateTablePanels,
    artgen::generateEconomyArt, artgen::generateShopArt,    artgen::generateDiceArt,
    artgen::generateTableMarks, artgen::generateParticleTexture};
constexpr Part kDataParts[] = {artgen::generateSoundEffects, artgen::generateMusic,
                               artgen::generateParticles};

// Fontconfig builds its caches on first use; do that once before the drawing threads start.
void warmUpFonts() {
    artgen::Canvas canvas(8, 8);
    artgen::textWidth(canvas.cr(), "Farkle", artgen::TextStyle{});
}

// One output folder and what belongs in it.
struct Pack {
    std::string folder;
    double density;
    bool withData;  // sounds, particle list and font; only the 1x folder has them
    std::unique_ptr<artgen::AssetWriter> writer;
};

// Each part on a thread of its own, drawing at its pack's density.
void generate(std::vector<Pack>& packs) {
    std::vector<std::thread> workers;
    for (Pack& pack : packs) {
        artgen::AssetWriter& out = *pack.writer;
        for (const Part part : kImageParts) {
            workers.emplace_back([part, &out, density = pack.density] {
                artgen::setDrawingDensity(density);
                part(out);
            });
        }
        if (!pack.withData) continue;
        for (const Part part : kDataParts) workers.emplace_back(part, std::ref(out));
    }
    for (std::thread& worker : workers) worker.join();
    for (Pack& pack : packs) {
        if (!pack.withData) continue;
        for (const PackedFont& font : kFonts) pack.writer->copy(font.name, font.source);
    }
}

// Prints every problem of the pack (failed writes, names missing or unknown); returns their number.
int check(const Pack& pack) {
    int problems = 0;
    for (const std::string& message : pack.writer->errors()) {
        std::fprintf(stderr, "artgen: %s\n", message.c_str());
        ++problems;
    }
    std::vector<std::string> expected = artgen::expectedAssetNames();
    if (!pack.withData) std::erase_if(expected, [](const std::string& name) { return !name.ends_with(".png"); });
    const std::set<std::string> written = pack.writer->written();
    for (const std::string& name : expected) {
        if (!written.contains(name)) {
            std::fprintf(stderr, "artgen: missing %s/%s\n", pack.folder.c_str(), name.c_str());
            ++problems;
        }
    }
    for (const std::string& name : written) {
        if (!std::binary_search(expected.begin(), expected.end(), name)) {
            std::fprintf(stderr, "artgen: %s/%s is not in the catalogue\n", pack.folder.c_str(), name.c_str());
            ++problems;
        }
    }
    return problems;
}

std::optional<std::vector<Pack>> packsFromCommandLine(int argc, char** argv) {
    std::vector<Pack> packs;
    if (argc == 2) {
        const std::string folder = argv[1];
        packs.push_back({folder, 1, true, nullptr});
        packs.push_back({folder + "/" + kHighDensityFolder, 2, false, nullptr});
        return packs;
    }
    if (argc == 4 && std::string(argv[1]) == "--density") {
        char* end = nullptr;
        const double density = std::strtod(argv[2], &end);
        if (end == argv[2] || *end != '\0' || !(density > 0 && density <= 8)) return std::nullopt;
        packs.push_back({argv[3], density, false, nullptr});
        return packs;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    auto packs = packsFromCommandLine(argc, argv);
    if (!packs) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n       %s --density PIXELS_PER_POINT OUTPUT_FOLDER\n",
                     argv[0], argv[0]);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    for (Pack& pack : *packs) {
        std::error_code error;
        std::filesystem::create_directories(pack.folder, error);
        if (error) {
            std::fprintf(stderr, "artgen: cannot create %s: %s\n", pack.folder.c_str(), error.message().c_str());
            return 1;
        }
        pack.writer = std::make_unique<artgen::AssetWriter>(pack.folder);
    }

    warmUpFonts();
    generate(*packs);
    int problems = 0;
    for (const Pack& pack : *packs) problems += check(pack);

    // Release cairo's and fontconfig's caches, so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const Pack& pack : *packs) {
        std::printf("artgen: %zu assets at %gx in %s\n", pack.writer->written().size(), pack.density,
                    pack.folder.c_str());
    }
    std::printf("artgen: %.2f s\n", seconds);
    return problems == 0 ? 0 : 1;
}

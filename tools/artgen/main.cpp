// Writes the game's art and sound pack into the folder given on the command line:
//   farkle_artgen [--lossless] [--report FILE] [--choices FILE] OUTPUT_FOLDER
//                      the pack: every file at 1x in OUTPUT_FOLDER, and every image again at 2x,
//                      same name, in OUTPUT_FOLDER/2x. Each image in the format chosen for it by
//                      measurement (format_choice.h), sounds as Ogg Vorbis; --lossless writes the
//                      pack as the game shipped it before, every image PNG and every sound WAV
//                      (to measure against). --report writes one line per file: folder, name,
//                      format, settings, bytes, likeness (tab-separated); --choices reads such a
//                      report and encodes each image it lists at its recorded setting once
//                      instead of searching (recorded_choices.h)
//   farkle_artgen --density D OUTPUT_FOLDER
//                      only the images, drawn at D pixels per point, as PNG (a reference for
//                      measuring what a screen shows)
// Every image is drawn with cairo, every sound synthesised, the particle file written and the font
// copied; then each folder is checked against the catalogue of names the game uses, and the pack's
// size by kind and its ten least faithful images are printed. Exit status 0 when every name was
// written, 1 otherwise (the build stops), 2 on a bad command line.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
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

struct CommandLine {
    std::vector<Pack> packs;
    artgen::PackStyle style = artgen::PackStyle::Compressed;
    std::string report;   // the per-file report's path; empty for none
    std::string choices;  // the recorded choices' path; empty for none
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

std::optional<CommandLine> parseCommandLine(int argc, char** argv) {
    CommandLine line;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--density") {
        char* end = nullptr;
        const double density = std::strtod(args[1].c_str(), &end);
        if (end == args[1].c_str() || *end != '\0' || !(density > 0 && density <= 8)) return std::nullopt;
        line.packs.push_back({args[2], density, false, nullptr});
        line.style = artgen::PackStyle::Lossless;  // references are the drawing itself
        return line;
    }
    std::size_t i = 0;
    for (; i + 1 < args.size(); ++i) {
        if (args[i] == "--lossless") {
            line.style = artgen::PackStyle::Lossless;
        } else if (args[i] == "--report" && i + 2 < args.size()) {
            line.report = args[++i];
        } else if (args[i] == "--choices" && i + 2 < args.size()) {
            line.choices = args[++i];
        } else {
            return std::nullopt;
        }
    }
    if (i + 1 != args.size() || args[i].starts_with("--")) return std::nullopt;
    line.packs.push_back({args[i], 1, true, nullptr});
    line.packs.push_back({args[i] + "/" + kHighDensityFolder, 2, false, nullptr});
    return line;
}

double megabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / 1e6;
}

// The pack's size by format, each folder and in all, and the images that lost the most.
void printFigures(const std::vector<Pack>& packs) {
    std::map<std::string, std::pair<int, std::uint64_t>> total;
    std::uint64_t all = 0;
    std::vector<std::pair<double, std::string>> likeness;
    for (const Pack& pack : packs) {
        std::map<std::string, std::pair<int, std::uint64_t>> kinds;
        std::uint64_t sum = 0;
        for (const artgen::WrittenFile& file : pack.writer->files()) {
            for (auto* counts : {&kinds, &total}) {
                ++(*counts)[file.format].first;
                (*counts)[file.format].second += file.bytes;
            }
            sum += file.bytes;
            if (file.likeness < 1) likeness.emplace_back(file.likeness, pack.folder + "/" + file.name + " (" + file.format + " " + file.settings + ")");
        }
        all += sum;
        std::printf("artgen: %s: %.2f MB", pack.folder.c_str(), megabytes(sum));
        for (const auto& [kind, counts] : kinds)
            std::printf(", %s %.2f MB (%d)", kind.c_str(), megabytes(counts.second), counts.first);
        std::printf("\n");
    }
    std::printf("artgen: the pack: %.2f MB", megabytes(all));
    for (const auto& [kind, counts] : total)
        std::printf(", %s %.2f MB (%d)", kind.c_str(), megabytes(counts.second), counts.first);
    std::printf("\n");
    if (likeness.empty()) return;
    std::sort(likeness.begin(), likeness.end());
    std::printf("artgen: %zu images stored lossy; the least like their drawing (SSIM):\n", likeness.size());
    for (std::size_t i = 0; i < likeness.size() && i < 10; ++i)
        std::printf("artgen:   %.4f %s\n", likeness[i].first, likeness[i].second.c_str());
}

// The images whose recorded choice was missing or no longer held: their search made the pack
// slower to make, and recording them again keeps the next build quick.
void reportSearches(const std::vector<Pack>& packs, const std::string& choicesPath) {
    std::size_t searched = 0;
    for (const Pack& pack : packs) {
        for (const artgen::WrittenFile& file : pack.writer->files()) searched += file.searched ? 1 : 0;
    }
    if (searched == 0) return;
    std::printf("artgen: %zu images had no recorded choice that still holds and were searched; the report "
                "(--report) records them: copy it over %s\n",
                searched, choicesPath.c_str());
}

bool writeReport(const std::string& path, const std::vector<Pack>& packs) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "folder\tname\tformat\tsettings\tbytes\tlikeness\n");
    for (const Pack& pack : packs) {
        for (const artgen::WrittenFile& file : pack.writer->files()) {
            std::fprintf(out, "%s\t%s\t%s\t%s\t%llu\t%.4f\n", artgen::densityLabel(pack.density).c_str(), file.name.c_str(),
                         file.format.c_str(), file.settings.c_str(), static_cast<unsigned long long>(file.bytes),
                         file.likeness);
        }
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto line = parseCommandLine(argc, argv);
    if (!line) {
        std::fprintf(stderr,
                     "usage: %s [--lossless] [--report FILE] [--choices FILE] OUTPUT_FOLDER\n"
                     "       %s --density PIXELS_PER_POINT OUTPUT_FOLDER\n",
                     argv[0], argv[0]);
        return 2;
    }
    std::vector<Pack>& packs = line->packs;
    std::optional<artgen::RecordedChoices> choices;
    if (!line->choices.empty() && !(choices = artgen::RecordedChoices::load(line->choices))) return 1;
    const auto started = std::chrono::steady_clock::now();
    for (Pack& pack : packs) {
        std::error_code error;
        std::filesystem::create_directories(pack.folder, error);
        if (error) {
            std::fprintf(stderr, "artgen: cannot create %s: %s\n", pack.folder.c_str(), error.message().c_str());
            return 1;
        }
        pack.writer = std::make_unique<artgen::AssetWriter>(pack.folder, line->style,
                                                            choices ? &*choices : nullptr, pack.density);
    }

    warmUpFonts();
    generate(packs);
    int problems = 0;
    for (const Pack& pack : packs) problems += check(pack);
    if (!line->report.empty() && !writeReport(line->report, packs)) {
        std::fprintf(stderr, "artgen: cannot write the report %s\n", line->report.c_str());
        ++problems;
    }

    // Release cairo's and fontconfig's caches, so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    for (const Pack& pack : packs) {
        std::printf("artgen: %zu assets at %gx in %s\n", pack.writer->written().size(), pack.density,
                    pack.folder.c_str());
    }
    printFigures(packs);
    if (choices) reportSearches(packs, line->choices);
    std::printf("artgen: %.2f s\n", seconds);
    return problems == 0 ? 0 : 1;
}

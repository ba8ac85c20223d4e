// Every asset name the game's code asks for is in the generated pack. Names are read from the code's
// string literals ("Play_BG.png", "farkle.mp3"); a printf family ("Round_%d.png") must have members.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> literalAssetNames() {
    // A whole name starts with a letter or digit; "_1.png" is the tail of a name built in code.
    static const std::regex literal(R"re("([A-Za-z0-9][^"\n]*\.(png|mp3|wav|ogg|plist|ttf))")re");
    std::set<std::string> names;
    for (const char* dir : {"app", "table", "screens", "economy", "services"}) {
        fs::path root = fs::path(FARKLE_SOURCE_DIR) / dir;
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            auto s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it) {
                names.insert((*it)[1].str());
            }
        }
    }
    return names;
}

// "Coin_Animation_%d_%d.png" -> ^Coin_Animation_[0-9]+_[0-9]+\.png$ (any stored sound format).
std::regex familyPattern(const std::string& name) {
    std::string out = "^";
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%') {
            auto d = name.find('d', i);
            out += "-?[0-9]+";
            i = d;
        } else if (std::string_view(".[]()*+?^$\\|{}").find(c) != std::string_view::npos) {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    auto dot = out.rfind("\\.");
    if (out.ends_with("mp3")) out = out.substr(0, dot) + "\\.(mp3|ogg|wav)";
    return std::regex(out + "$");
}

TEST(AssetPack, HoldsEveryNameTheCodeUses) {
    engine::AssetLocator assets(FARKLE_ASSET_DIR);
    auto names = literalAssetNames();
    // The table alone names dozens of assets; far fewer means the scan looked in the wrong place.
    ASSERT_GT(names.size(), 40u) << "the scan found too few names; is FARKLE_SOURCE_DIR right?";
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(FARKLE_ASSET_DIR)) files.push_back(entry.path().filename());
    for (const auto& name : names) {
        if (name.find('%') != std::string::npos) {
            auto pattern = familyPattern(name);
            bool any = std::any_of(files.begin(), files.end(), [&](const auto& f) { return std::regex_match(f, pattern); });
            EXPECT_TRUE(any) << "no member of the family " << name;
        } else if (name.ends_with(".mp3") || name.ends_with(".wav") || name.ends_with(".ogg")) {
            EXPECT_TRUE(assets.findSound(name)) << "missing sound " << name;
        } else {
            EXPECT_TRUE(assets.find(name)) << "missing " << name;
        }
    }
}

}  // namespace

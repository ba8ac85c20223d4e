/*
 * Gathers the PEM text for HTTPS by trying the folders in the given order and stopping at the
 * first that yields text, so the contents of two folders are never mixed.
 */
#include "hosts/android/device_authorities.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/log.h"

std::vector<std::string> deviceAuthorityFolders() {
    return {"/apex/com.android.conscrypt/cacerts", "/system/etc/security/cacerts"};
}

namespace {

bool isCertificateFileName(const std::string& name) {
    // The whole name has to match: 0a1b2c3d.0 and 0a1b2c3d.12 pass, while 0A1B2C3D.0 and
    // 0a1b2c3d.0.bak do not.
    static const std::regex hashed("[0-9a-f]{8}\\.[0-9]+");
    return std::regex_match(name, hashed);
}

// The text of every certificate file in `folder` (in name order, so runs compare); empty when it
// has none or is no folder.
std::string readFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With an error code, a folder that cannot be opened gives the end iterator instead of an
    // exception, so the text stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && isCertificateFileName(entry.path().filename().string()))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::string pem;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        pem.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file may end without a line break; this keeps its END line apart from the next file's
        // BEGIN line.
        pem += '\n';
    }
    return pem;
}

}  // namespace

std::string readAuthorities(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        std::string pem = readFolder(folder);
        if (pem.empty()) continue;
        engine::log("android: trusting the certificate authorities in %s", folder.c_str());
        return pem;
    }
    engine::log("android: no folder of certificate authorities found; HTTPS trusts libcurl's built-in store");
    return {};
}

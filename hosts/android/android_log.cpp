#include "hosts/android/android_log.h"

#ifdef __ANDROID__
#include <android/log.h>

#include <string>
#include <string_view>

#include "engine/log.h"

namespace {

// "main: start hook ..." goes out as tag "main", text "start hook ...".
void writeLine(int priority, std::string_view line) {
    std::string tag = "farkle";
    std::string_view text = line;
    const auto colon = line.find(": ");
    if (colon != std::string_view::npos && colon > 0 && line.substr(0, colon).find(' ') == std::string_view::npos) {
        tag.assign(line.substr(0, colon));
        text = line.substr(colon + 2);
    }
    __android_log_print(priority, tag.c_str(), "%.*s", static_cast<int>(text.size()), text.data());
}

}  // namespace

void routeEngineOutput() {
    engine::setLogSink([](std::string_view line) { writeLine(ANDROID_LOG_DEBUG, line); });
    engine::setPrintSink([](std::string_view line) { writeLine(ANDROID_LOG_INFO, line); });
}

#else

// stderr and stdout are the engine's own defaults.
void routeEngineOutput() {}

#endif

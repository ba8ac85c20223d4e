#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {
namespace {

std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> instance;
    return instance;
}

}  // namespace

void log(const char* format, ...) {
    char small[512];
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (length < 0) {
        line = format;  // a broken format: the text as it stands says most
    } else if (static_cast<std::size_t>(length) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(length));
    } else {
        line.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    // One line each, whatever the caller put at the end.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "farkle: %s\n", line.c_str());
    }
}

void setLogSink(std::function<void(std::string_view line)> newSink) {
    sink() = std::move(newSink);
}

}  // namespace engine

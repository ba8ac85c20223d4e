/*
 * Formats printf-style messages into one line each and hands them to a replaceable sink, with
 * stderr or stdout as the default. log and printLine share formatLine; log first checks the
 * calling thread's silence count, which printLine ignores, so a worker's LogSilence leaves other
 * threads' lines alone.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {
namespace {

using Sink = std::function<void(std::string_view)>;

Sink& logSink() {
    static Sink instance;
    return instance;
}

// LogSilence objects alive on this thread.
thread_local int silenced = 0;

Sink& printSink() {
    static Sink instance;
    return instance;
}

std::string formatLine(const char* format, std::va_list args) {
    char small[512];
    std::va_list again;
    // The first vsnprintf uses up args, so the second pass for a long line needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    std::string line;
    if (length < 0) {
        line = format;  // a broken format: the text as it stands says most
    } else if (static_cast<std::size_t>(length) < sizeof small) {
        line.assign(small, static_cast<std::size_t>(length));
    } else {
        // A 600-character line needs 601 bytes here for vsnprintf's terminating null, which the
        // second resize cuts off again.
        line.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), format, again);
        line.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    // One line each, whatever the caller put at the end.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

void log(const char* format, ...) {
    if (silenced > 0) return;
    std::va_list args;
    va_start(args, format);
    auto line = formatLine(format, args);
    va_end(args);
    if (logSink()) {
        logSink()(line);
    } else {
        std::fprintf(stderr, "farkle: %s\n", line.c_str());
    }
}

void setLogSink(Sink sink) { logSink() = std::move(sink); }

// A count rather than a flag, so silences may nest.
LogSilence::LogSilence() { ++silenced; }
LogSilence::~LogSilence() { --silenced; }

void printLine(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    auto line = formatLine(format, args);
    va_end(args);
    if (printSink()) {
        printSink()(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

void setPrintSink(Sink sink) { printSink() = std::move(sink); }

}  // namespace engine

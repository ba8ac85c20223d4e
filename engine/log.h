// Engine log lines (printf format, one line each). Hosts route them: stderr on the desktop, the
// Android log there, a capture in tests. printLine is the process's standard output, also one line
// each; the headless host captures it for its dumps.
#pragma once

#include <functional>
#include <string_view>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces where lines go; an empty function restores stderr.
void setLogSink(std::function<void(std::string_view line)> sink);

// While one exists, lines this thread logs are dropped (and the sink is not touched): for work on a
// worker thread whose failures the thread that asked for it reports itself.
class LogSilence {
  public:
    LogSilence();
    ~LogSilence();
    LogSilence(const LogSilence&) = delete;
    LogSilence& operator=(const LogSilence&) = delete;
};

void printLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Replaces where printed lines go; an empty function restores standard output.
void setPrintSink(std::function<void(std::string_view line)> sink);

}  // namespace engine

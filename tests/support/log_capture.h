// Collects the engine's log lines for the lifetime of the object, then restores the default sink.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"

namespace test_support {

class LogCapture {
  public:
    LogCapture() {
        engine::setLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
};

}  // namespace test_support

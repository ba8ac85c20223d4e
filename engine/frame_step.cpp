#include "engine/frame_step.h"

namespace engine::frame_step {
namespace {

std::uint64_t current = 0;  // the step in progress, or the last one
bool inProgress = false;

}  // namespace

void begin() {
    ++current;
    inProgress = true;
}

void end() {
    inProgress = false;
}

// Between frames and during frame n alike, new work belongs to the next step.
std::uint64_t stampForNewWork() {
    return current + 1;
}

bool isDue(std::uint64_t stamp) {
    return !inProgress || stamp <= current;
}

}  // namespace engine::frame_step

/*
 * Finds a native method by name in a fixed table and calls it. Both public functions use the same
 * search, so a name one accepts is a name the other can call.
 */
#include "hosts/headless/native_calls.h"

#include "engine/log.h"
#include "services/native_methods.h"

namespace {

// An entry sets exactly one of the two pointers; callNativeMethod relies on it, calling act
// unchecked when answer is null.
struct NativeMethod {
    std::string_view name;
    void (*act)() = nullptr;            // the methods without a result
    std::string (*answer)() = nullptr;  // the methods that return a text
};

constexpr NativeMethod kNativeMethods[] = {
    {"rewardAdSuccessCallback", native_methods::rewardAdSuccessCallback},
    {"rewardAdFailedCallback", native_methods::rewardAdFailedCallback},
    {"volumeOff", native_methods::volumeOff},
    {"volumeOn", native_methods::volumeOn},
    {"saveShareCallback", native_methods::saveShareCallback},
    {"initScaleVal", nullptr, native_methods::initScaleVal},
    {"initStartApp", nullptr, native_methods::initStartApp},
};

const NativeMethod* find(std::string_view name) {
    for (const auto& method : kNativeMethods) {
        if (method.name == name) return &method;
    }
    return nullptr;
}

}  // namespace

bool isNativeMethod(std::string_view name) {
    return find(name) != nullptr;
}

// No value means either an unknown name, which is also logged, or a method without a result;
// isNativeMethod tells the two apart.
std::optional<std::string> callNativeMethod(std::string_view name) {
    const NativeMethod* method = find(name);
    if (!method) {
        engine::log("native: no method '%.*s'", static_cast<int>(name.size()), name.data());
        return std::nullopt;
    }
    if (method->answer) return method->answer();
    method->act();
    return std::nullopt;
}

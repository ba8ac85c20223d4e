// The library's native methods by the names the host activity calls them, for the scenario line
// "native NAME".
#pragma once

#include <optional>
#include <string>
#include <string_view>

bool isNativeMethod(std::string_view name);
// Calls the method as the host would, at once; the text it returns for the two that return one.
std::optional<std::string> callNativeMethod(std::string_view name);

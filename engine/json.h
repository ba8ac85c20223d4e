// JSON reading (nlohmann) that never throws, with case-insensitive member lookup.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

// Arrays and objects nested deeper than this are refused: printing such a document recurses once
// a level and would overflow the stack. Nothing the game reads comes near it.
inline constexpr int kMaxJsonDepth = 256;

// nullopt for text that is not JSON or is nested deeper than kMaxJsonDepth.
std::optional<Json> parseJson(std::string_view text);
// The first member whose name equals `name` ignoring ASCII case; null when `object` is no object.
const Json* findMember(const Json& object, std::string_view name);
// The member as text (strings as they are, numbers and bools printed), or `fallback` when absent.
std::string memberText(const Json& object, std::string_view name, const std::string& fallback);

}  // namespace engine

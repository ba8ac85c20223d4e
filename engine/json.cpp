#include "engine/json.h"

#include <algorithm>

namespace engine {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Counts the brackets outside strings; text that is not JSON at all is left to the parser.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, whatever it is
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    if (nestsDeeperThan(text, kMaxJsonDepth)) return std::nullopt;
    Json parsed = Json::parse(text.begin(), text.end(), /*callback=*/nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

const Json* findMember(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    for (const auto& [key, value] : object.items()) {
        if (equalsIgnoringAsciiCase(key, name)) return &value;
    }
    return nullptr;
}

std::string memberText(const Json& object, std::string_view name, const std::string& fallback) {
    const Json* member = findMember(object, name);
    if (member == nullptr || member->is_null()) return fallback;
    if (member->is_string()) return member->get_ref<const std::string&>();
    // Text that is not UTF-8 can only come from a Json built in code; replacing it beats throwing.
    return member->dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine

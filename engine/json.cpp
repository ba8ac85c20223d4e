#include "engine/json.h"

#include <algorithm>

namespace engine {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<Json> parseJson(std::string_view text) {
    // The depth a value's callback gets is the number of arrays and objects around it.
    bool tooDeep = false;
    const auto refuseDeepNesting = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            tooDeep = true;
        }
        return !tooDeep;
    };
    Json parsed = Json::parse(text.begin(), text.end(), refuseDeepNesting, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || tooDeep) return std::nullopt;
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

// Internal to the engine: reads the top-level dictionary of an XML property list (expat) into
// key -> scalar text. Nested dictionaries and arrays are skipped; the particle files need none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class PropertyList {
  public:
    // Nullopt after logging one line naming `sourceName` and the line of the fault.
    static std::optional<PropertyList> parse(std::string_view xml, const std::string& sourceName);

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // <real>/<integer> as a number, <true/>/<false/> as 1/0; `fallback` when absent or not a finite
    // number.
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key) const;  // empty when absent

  private:
    std::unordered_map<std::string, std::string> values_;  // booleans are stored as "1" / "0"
};

}  // namespace engine

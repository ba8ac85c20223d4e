#include "engine/decimal_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#if !defined(__cpp_lib_to_chars) && !defined(__BIONIC__)
#include <locale.h>
#endif

namespace engine {
namespace {

// libc++ (Android's C++ library) has std::from_chars for integers only before LLVM 20: there the C
// library converts, in the "C" locale. Android's C library knows no other decimal point.
#if !defined(__cpp_lib_to_chars)
#if defined(__BIONIC__)
double convert(const char* text, char** end, double) { return std::strtod(text, end); }
float convert(const char* text, char** end, float) { return std::strtof(text, end); }
#else
locale_t classicLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}
double convert(const char* text, char** end, double) { return strtod_l(text, end, classicLocale()); }
float convert(const char* text, char** end, float) { return strtof_l(text, end, classicLocale()); }
#endif
#endif

template <typename Number>
std::optional<Number> parseWhole(std::string_view text) {
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())))
        return std::nullopt;
    Number value{};
#if defined(__cpp_lib_to_chars)
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
#else
    // strtod also reads hexadecimal, which from_chars does not.
    if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    const std::string terminated(text);
    char* end = nullptr;
    errno = 0;
    value = convert(terminated.c_str(), &end, Number{});
    if (end != terminated.c_str() + terminated.size()) return std::nullopt;
    // Out of range as from_chars has it: overflow, or a non-zero text that rounds to zero.
    if (errno == ERANGE && (value == 0 || std::isinf(value))) return std::nullopt;
#endif
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text) { return parseWhole<double>(text); }

std::optional<float> parseFloat(std::string_view text) { return parseWhole<float>(text); }

}  // namespace engine

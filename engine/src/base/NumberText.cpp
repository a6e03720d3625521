#include "engine/base/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace bb {

bool parseDecimal(std::string_view text, double& out) {
#if defined(__cpp_lib_to_chars)
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
#else
    // strtod also takes what from_chars refuses: leading space, '+', hex. Refuse those first. The
    // browser build runs in the "C" locale, so the decimal point is always '.'.
    if (text.empty() || text.front() == '+' || text.front() == ' ' ||
        (text.front() >= '\t' && text.front() <= '\r'))
        return false;
    if (text.find_first_of("xX") != std::string_view::npos) return false;
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
#endif
}

}  // namespace bb

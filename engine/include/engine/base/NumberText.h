#pragma once

#include <string_view>

namespace bb {

// A whole text as a decimal number, the way std::from_chars reads it: no leading space or '+', no
// hex, nothing left over. Locale independent. False (and out untouched) when the text is not one.
// (The browser build's C++ library lacks from_chars for floating point, so both builds go through here.)
bool parseDecimal(std::string_view text, double& out);

}  // namespace bb

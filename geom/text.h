// geom/text.h — picking values out of command-line texts and list entries (UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace umbra {

// Text after the last occurrence of key, trimmed; empty when key does not occur.
std::string TextAfterLast(std::string_view key, std::string_view text);
// After the first key up to the next delimiter, trimmed; empty when either is missing.
std::string TextBetween(std::string_view key, std::string_view delimiter, std::string_view text);
// After the last key (trimmed) up to the first delimiter in it, trimmed again.
std::string TextBetweenLast(std::string_view key, std::string_view delimiter,
                            std::string_view text);

// Blanks (space, tab, CR, LF and other control characters) removed at both ends.
std::string_view Trim(std::string_view s);

// Whole-text number conversions with the period as decimal separator, never the locale.
// Blanks at either end are allowed, a leading '+' too; anything else fails.
// Extended precision, correctly rounded (a 64-bit field rounds this once more).
std::optional<long double> ParseReal(std::string_view s);
// Leading blanks allowed, then an optional sign and decimal digits only.
std::optional<long> ParseInteger(std::string_view s);

}  // namespace umbra

// XeloStrings: the string tests the toolkit's name lookups use. Culture-aware here means the
// invariant culture's order for the text the toolkit keeps (sprite and frame names): letters
// compared without case first, lower case before upper case on a tie, then by length.
#pragma once

#include <cstdint>

namespace System
{
class String;
}

namespace XeloStrings
{
// Null or no characters.
bool IsEmpty(const System::String* text);
// Ordinal equality; null equals only null.
bool SameText(const System::String* a, const System::String* b);
bool SameTextIgnoringCase(const System::String* a, const System::String* b);
// A null prefix raises ArgumentNullException (as the platform's prefix test does); an empty one
// matches every text, a null text none.
bool StartsWith(const System::String* text, const System::String* prefix);
// Negative, 0 or positive; null sorts first.
int32_t CultureCompare(const System::String* a, const System::String* b);
// Whether the lower-cased text holds the lower-cased keyword.
bool ContainsIgnoringCase(const System::String* text, const char16_t* keyword, int32_t keywordLength);
}

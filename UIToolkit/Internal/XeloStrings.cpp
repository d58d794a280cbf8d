/*
 * Compares managed strings for name lookups, walking UTF-16 units and settling null before any
 * character is read. The case-blind tests share one folding helper, so they agree on which letters
 * count as the same. No state is kept between calls.
 */
#include "UIToolkit/Internal/XeloStrings.h"

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace
{
// Folds only A to Z, by adding 32 ('Q' 81 becomes 'q' 113); accented letters pass unchanged and so
// match only in the same case.
char16_t XeloStringsLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}
}

namespace XeloStrings
{
bool IsEmpty(const System::String* text)
{
    return text == nullptr || text->GetLength() == 0;
}

bool SameText(const System::String* a, const System::String* b)
{
    // With either side null, the pointer test is true only when both are.
    if (a == nullptr || b == nullptr)
        return a == b;
    return a->Equals(b);
}

bool SameTextIgnoringCase(const System::String* a, const System::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    if (a->GetLength() != b->GetLength())
        return false;
    for (int32_t i = 0; i < a->GetLength(); ++i)
        if (XeloStringsLower(a->GetChars()[i]) != XeloStringsLower(b->GetChars()[i]))
            return false;
    return true;
}

bool StartsWith(const System::String* text, const System::String* prefix)
{
    // Tested before text, so a null prefix raises even when text is null too.
    if (prefix == nullptr)
        Managed::RaiseWithMessage(System::ArgumentNullException::StaticClass(), "Value cannot be null.\nParameter name: value");
    if (text == nullptr || text->GetLength() < prefix->GetLength())
        return false;
    for (int32_t i = 0; i < prefix->GetLength(); ++i)
        if (text->GetChars()[i] != prefix->GetChars()[i])
            return false;
    return true;
}

// Length outranks case: "AB" against "abc" gives -1 by length, though the first difference of case
// alone would give 1.
int32_t CultureCompare(const System::String* a, const System::String* b)
{
    if (a == nullptr || b == nullptr)
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    const int32_t n = a->GetLength() < b->GetLength() ? a->GetLength() : b->GetLength();
    int32_t caseOrder = 0;
    for (int32_t i = 0; i < n; ++i)
    {
        const char16_t ca = a->GetChars()[i], cb = b->GetChars()[i];
        const char16_t la = XeloStringsLower(ca), lb = XeloStringsLower(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
        // Lower case before upper case, decided by the first difference of case.
        if (caseOrder == 0 && ca != cb)
            caseOrder = ca == la ? -1 : 1;
    }
    if (a->GetLength() != b->GetLength())
        return a->GetLength() < b->GetLength() ? -1 : 1;
    return caseOrder;
}

bool ContainsIgnoringCase(const System::String* text, const char16_t* keyword, int32_t keywordLength)
{
    if (text == nullptr)
        return false;
    const int32_t length = text->GetLength();
    // A text shorter than the keyword never enters the loop; a keywordLength of 0 matches at once,
    // even in an empty text.
    for (int32_t start = 0; start + keywordLength <= length; ++start)
    {
        int32_t i = 0;
        while (i < keywordLength && XeloStringsLower(text->GetChars()[start + i]) == XeloStringsLower(keyword[i]))
            ++i;
        if (i == keywordLength)
            return true;
    }
    return false;
}
}

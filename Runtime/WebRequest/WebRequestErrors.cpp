/*
 * Turns a web error code into its text by table offset, with null for codes outside the table.
 */
#include "Runtime/WebRequest/WebRequestErrors.h"

#include "Runtime/Utilities/WebErrorTexts.h"

const char* GetWebErrorText(uint32_t code)
{
    // Testing the lower bound first keeps the unsigned subtraction from wrapping.
    if (code < WebErrorTexts::kFirstFailureCode || code - WebErrorTexts::kFirstFailureCode >= WebErrorTexts::kFailureTextCount)
        return nullptr;
    return WebErrorTexts::kFailureTexts[code - WebErrorTexts::kFirstFailureCode];
}

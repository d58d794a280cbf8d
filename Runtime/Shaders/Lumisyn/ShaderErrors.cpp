/*
 * Keeps a shader's errors and warnings in an ordered set whose comparison also decides which
 * records count as duplicates.
 */
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"

bool Lumisyn::ShaderErrorLess::operator()(const ShaderError& a, const ShaderError& b) const
{
    if (a.warning != b.warning)
        return !a.warning;
    // Byte-wise, shorter first on a common prefix: std::string's compare.
    if (const int order = a.file.compare(b.file); order != 0)
        return order < 0;
    if (a.line != b.line)
        return a.line < b.line;
    if (a.code != b.code)
        return a.code < b.code;
    return a.message.compare(b.message) < 0;
}

void Lumisyn::ShaderErrors::Add(const char* message, int32_t line, bool warning, bool sticky)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.sticky = sticky;
    // sticky and messageDetails take no part in the comparison, so a repeat of a stored record is
    // dropped and the first one's sticky flag stays.
    m_Errors.insert(error);
}

void Lumisyn::ShaderErrors::ClearNonSticky()
{
    // erase returns the following iterator, which keeps the walk valid.
    for (auto it = m_Errors.begin(); it != m_Errors.end();)
        it = it->sticky ? std::next(it) : m_Errors.erase(it);
}

bool Lumisyn::ShaderErrors::HasErrors() const
{
    for (const ShaderError& error : m_Errors)
    {
        if (!error.warning)
            return true;
    }
    return false;
}

// The errors and warnings the parser and converter collect for one shader, kept ordered and
// without duplicates: errors before warnings, then file, line, code and message.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Utilities/EngineString.h"

namespace Lumisyn
{
struct ShaderError
{
    core::string message;
    core::string messageDetails;
    core::string file;
    int32_t code = -1;
    int32_t line = 0;
    bool warning = false;
    bool sticky = false;
};

struct ShaderErrorLess
{
    bool operator()(const ShaderError& a, const ShaderError& b) const;
};

class ShaderErrors
{
public:
    void Add(const char* message, int32_t line, bool warning, bool sticky);
    // The parser drops what the last parse found, keeping sticky records.
    void ClearNonSticky();
    bool HasErrors() const;
    const std::set<ShaderError, ShaderErrorLess>& GetErrors() const { return m_Errors; }

private:
    std::set<ShaderError, ShaderErrorLess> m_Errors;
};
}

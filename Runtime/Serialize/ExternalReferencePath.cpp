/*
 * Judges a path by its text alone, without touching the disk: first by its prefix, then component
 * by component.
 */
#include "Runtime/Serialize/ExternalReferencePath.h"

#include <cstring>

namespace
{
bool HasPrefix(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
}

bool IsSafeExternalReferencePath(const char* path)
{
    if (path == nullptr)
        return false;
    const char* rest = path;
    if (HasPrefix(path, "archive:/"))
        rest = path + 9;
    else if (HasPrefix(path, "mem:/"))
        rest = path + 5;
    else if (IsSeparator(path[0]) || std::strchr(path, ':') != nullptr)
        return false;
    for (const char* component = rest; *component != '\0';)
    {
        size_t length = 0;
        while (component[length] != '\0' && !IsSeparator(component[length]))
            ++length;
        // Only a component of exactly two dots is refused: "a/../b" fails at its second component,
        // while "..a" and "..." pass.
        if (length == 2 && component[0] == '.' && component[1] == '.')
            return false;
        component += length;
        // A run of separators counts as one, so "a//../b" still yields ".." as a component.
        while (IsSeparator(*component))
            ++component;
    }
    return true;
}

#include "Runtime/Files/PathNameUtility.h"

#include <cstring>

core::string JoinPath(core::string_view a, core::string_view b)
{
    if (b.empty())
        return core::string(a);
    if (a.empty())
        return core::string(b);
    core::string result(a);
    const bool aSlash = a.back() == '/';
    const bool bSlash = b.front() == '/';
    if (aSlash && bSlash)
        result.append(b.substr(1));
    else
    {
        if (!aSlash && !bSlash)
            result += '/';
        result.append(b);
    }
    return result;
}

core::string AppendPathExtension(core::string_view path, core::string_view extension)
{
    core::string result(path);
    if (!extension.empty())
    {
        result += '.';
        result.append(extension);
    }
    return result;
}

core::string GetPathExtension(core::string_view path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == core::string_view::npos || (slash != core::string_view::npos && slash > dot))
        return core::string();
    return core::string(path.substr(dot + 1));
}

core::string StripPathExtension(core::string_view path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == core::string_view::npos || (slash != core::string_view::npos && slash > dot))
        return core::string(path);
    return core::string(path.substr(0, dot));
}

core::string PathLastComponent(core::string_view path)
{
    const size_t slash = path.rfind('/');
    return core::string(slash == core::string_view::npos ? path : path.substr(slash + 1));
}

core::string ParentPathBySeparators(core::string_view path, core::string_view separators)
{
    size_t end = path.find_last_not_of(separators);
    if (end == core::string_view::npos)
        return core::string();
    const size_t separator = path.find_last_of(separators, end);
    if (separator == core::string_view::npos)
        return core::string();
    const size_t parentEnd = path.find_last_not_of(separators, separator);
    if (parentEnd == core::string_view::npos)
        return core::string(1, path[0]);
    return core::string(path.substr(0, parentEnd + 1));
}

core::string ParentPath(core::string_view path)
{
    return ParentPathBySeparators(path, "/");
}

core::string StripFirstPathComponent(core::string_view path)
{
    const size_t slash = path.find('/');
    return slash == core::string_view::npos ? core::string() : core::string(path.substr(slash + 1));
}

core::string StripLeadingSlash(core::string_view path)
{
    if (path.size() > 1 && path[0] == '/' && path[1] != '/')
        return core::string(path.substr(1));
    return core::string(path);
}

bool HasParentPathComponent(core::string_view path)
{
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == core::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

void ConvertBackslashes(core::string& text)
{
    for (char& c : text)
    {
        if (c == '\\')
            c = '/';
    }
}

void ConvertBackslashes(char* text)
{
    for (; *text != '\0'; ++text)
    {
        if (*text == '\\')
            *text = '/';
    }
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool atStart)
{
    const char* rest = nullptr;
    if (atStart)
    {
        if (strncmp(path, prefix, prefixLength) == 0)
            rest = path + prefixLength;
    }
    else if (prefixLength == 0)
        rest = path;
    else
    {
        const core::string_view text(path);
        const size_t found = text.find(core::string_view(prefix, prefixLength));
        if (found != core::string_view::npos)
            rest = path + found + prefixLength;
    }
    if (rest == nullptr)
        return path;
    while (*rest == '/')
        ++rest;
    return rest;
}

// Path texts with '/' as the separator.
#pragma once

#include <cstddef>

#include "Runtime/Utilities/EngineString.h"

// Exactly one '/' between a and b; a when b is empty, b when a is empty.
core::string JoinPath(core::string_view a, core::string_view b);
core::string AppendPathExtension(core::string_view path, core::string_view extension);
// After the last '.' of the last component; empty when it has none.
core::string GetPathExtension(core::string_view path);
core::string StripPathExtension(core::string_view path);
core::string PathLastComponent(core::string_view path);
// Trailing separators are ignored; "/" when only the root remains; empty without a separator.
core::string ParentPath(core::string_view path);
core::string ParentPathBySeparators(core::string_view path, core::string_view separators);
core::string StripFirstPathComponent(core::string_view path);
// Drops one leading '/' unless the path is "/" or begins with "//".
core::string StripLeadingSlash(core::string_view path);
// A ".." component anywhere, which would lead out of the folder the path is meant for.
bool HasParentPathComponent(core::string_view path);
void ConvertBackslashes(core::string& text);
void ConvertBackslashes(char* text);
// With atStart: after the prefix when path begins with it; otherwise after its first
// occurrence anywhere; unchanged when not found. Following '/' characters are skipped too.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, bool atStart);

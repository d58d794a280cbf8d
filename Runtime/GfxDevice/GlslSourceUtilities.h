// Text helpers for combined GLSL sources, whose stages are sections "#ifdef VERTEX" ...
// "#endif". The source comes from shader data, so every input must be handled.
#pragma once

#include <cstddef>

#include "Runtime/Utilities/EngineString.h"

// The concatenated bodies of every section of the stage's define. The remainder (when asked)
// receives the source without those sections; an opening without its "#endif" ends the search.
core::string GlslExtractIfdefSection(const char* define, const core::string& source, core::string* remainder);

// Whether the uniform name ends in "[0]" (names of at least 4 characters) or the array size
// is above 1; endsInZeroIndex tells which.
bool GlslArrayIndexSuffixLength(const char* name, size_t length, int32_t arraySize, bool* endsInZeroIndex);

// The global keyword map (name -> index 0..255, handed out densely, the 29 built-ins first) and
// the conversions between keyword sets and their text form.
#pragma once

#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Utilities/EngineString.h"

enum : int32_t
{
    kMaxShaderKeywords = 256,
    kBuiltinShaderKeywordCount = 29,
};

namespace ShaderKeywordMap
{
// Creates the map with the built-ins and installs it as the program blobs' keyword lookup.
void Initialize();
void Cleanup();
bool IsInitialized();
// The name's index, registering it when new; 255 (and a message once per name) when full.
int32_t Create(const char* name);
// The name registered with the index, or "".
const char* GetName(int32_t index);
int32_t GetCount();
}

// Clears the set, then enables every blank-separated keyword of the text.
void ShaderKeywordSetFromString(const char* text, ShaderKeywordSet& set);
// Names of the enabled keywords in byte order.
void ShaderKeywordSetToNames(const ShaderKeywordSet& set, dynamic_array<core::string>& names);
// Those names joined by single blanks.
void ShaderKeywordSetToString(const ShaderKeywordSet& set, core::string& text);

/*
 * Registers shader keyword names and gives each a dense index that serves as its bit in a
 * ShaderKeywordSet. Built-in names, program blob lookups and parsed keyword text all go through
 * Create, so looking up an unknown name also registers it. The map is built by Initialize or on
 * first use, and Cleanup ends it. The set-to-text functions go the other way, from bits through
 * GetName to sorted names.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Resources/GpuProgramData.h"
#include "Runtime/Utilities/Logging.h"

namespace shaderkeywords
{
// Compares characters; the default order of const char* keys would compare addresses, and equal
// names in different buffers would not match.
struct LessCString
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};
using KeywordMap = std::map<const char*, int32_t, LessCString>;

// Its keys are heap copies, freed in Cleanup. Entries are not removed singly, which lets the size
// serve as the next free index.
KeywordMap* s_Map = nullptr;

// The order matters: Initialize registers these into an empty map, so the position becomes the
// index, with SPOT at 0 and POINT at 3.
const char* const kBuiltinKeywords[kBuiltinShaderKeywordCount] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_DEPTH", "SHADOWS_SCREEN",
    "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_SINGLE_CASCADE", "LIGHTMAP_OFF",
    "LIGHTMAP_ON", "DIRLIGHTMAP_COMBINED", "DIRLIGHTMAP_SEPARATE", "DYNAMICLIGHTMAP_OFF", "DYNAMICLIGHTMAP_ON",
    "FOG_LINEAR", "FOG_EXP", "FOG_EXP2", "_EMISSION", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "VORNA_HDR_ON",
    "LOD_FADE_PERCENTAGE", "LOD_FADE_CROSSFADE", "INSTANCING_ON", "VORNA_SINGLE_PASS_STEREO",
    "ETC1_EXTERNAL_ALPHA",
};

void LogKeywordLimit(const char* rejected)
{
    char head[512];
    std::snprintf(head, sizeof(head),
                  "Maximum number (%i) of shader keywords exceeded, keyword %s will be ignored.\nYou will have to delete "
                  "some shaders or make them use less keywords.\nKeywords used in project now:",
                  int32_t(kMaxShaderKeywords), rejected);
    core::string message(head);
    for (const KeywordMap::value_type& entry : *s_Map)
    {
        message += ' ';
        message += entry.first;
    }
    LogMessageOnce(message, kLogModeError, 0);
}

int32_t LookupForProgramBlobs(const char* name, size_t length)
{
    // Copied to get the terminator that Create's string comparison needs.
    const core::string keyword(name, length);
    return ShaderKeywordMap::Create(keyword.c_str());
}
} // namespace shaderkeywords

void ShaderKeywordMap::Initialize()
{
    using namespace shaderkeywords;
    if (s_Map != nullptr)
        return;
    // Assigned before the loop because Create calls Initialize while s_Map is null.
    s_Map = VORNA_NEW(KeywordMap, kMemShader)();
    for (const char* name : kBuiltinKeywords)
        Create(name);
    SetShaderKeywordLookup(LookupForProgramBlobs);
}

void ShaderKeywordMap::Cleanup()
{
    using namespace shaderkeywords;
    if (s_Map == nullptr)
        return;
    SetShaderKeywordLookup(nullptr);
    // The map does not free its keys, so they go first, while it can still be walked.
    for (const KeywordMap::value_type& entry : *s_Map)
        VORNA_FREE(kMemShader, const_cast<char*>(entry.first));
    VORNA_DELETE(s_Map, kMemShader);
    s_Map = nullptr;
}

bool ShaderKeywordMap::IsInitialized()
{
    return shaderkeywords::s_Map != nullptr;
}

int32_t ShaderKeywordMap::Create(const char* name)
{
    using namespace shaderkeywords;
    if (s_Map == nullptr)
        Initialize();
    KeywordMap::iterator found = s_Map->find(name);
    if (found != s_Map->end())
        return found->second;
    if (s_Map->size() >= size_t(kMaxShaderKeywords))
    {
        LogKeywordLimit(name);
        // The rejected keyword shares index 255 with the one registered last, so enabling either
        // enables both.
        return kMaxShaderKeywords - 1;
    }
    const size_t length = std::strlen(name);
    char* copy = static_cast<char*>(VORNA_MALLOC(kMemShader, length + 1));
    std::memcpy(copy, name, length + 1);
    const int32_t index = int32_t(s_Map->size());
    s_Map->emplace(copy, index);
    return index;
}

const char* ShaderKeywordMap::GetName(int32_t index)
{
    using namespace shaderkeywords;
    if (s_Map == nullptr)
        Initialize();
    // A linear search, since the map is keyed by name. The returned pointer belongs to the map and
    // lasts until Cleanup.
    for (const KeywordMap::value_type& entry : *s_Map)
    {
        if (entry.second == index)
            return entry.first;
    }
    return "";
}

int32_t ShaderKeywordMap::GetCount()
{
    return shaderkeywords::s_Map != nullptr ? int32_t(shaderkeywords::s_Map->size()) : 0;
}

void ShaderKeywordSetFromString(const char* text, ShaderKeywordSet& set)
{
    set.Reset();
    if (text == nullptr)
        return;
    core::string piece;
    for (const char* p = text;; ++p)
    {
        if (*p == ' ' || *p == '\0')
        {
            // Runs of blanks leave an empty piece, which is skipped. Only ' ' separates; a tab
            // would become part of the keyword.
            if (!piece.empty())
                set.Enable(ShaderKeywordMap::Create(piece.c_str()));
            piece.clear();
            if (*p == '\0')
                return;
        }
        else
            piece += *p;
    }
}

void ShaderKeywordSetToNames(const ShaderKeywordSet& set, dynamic_array<core::string>& names)
{
    names.clear();
    names.reserve(size_t(set.Count()));
    // Only the enabled bits, lowest first: a material's copy asks for the names of a set that is
    // mostly empty.
    for (int32_t word = 0; word < 4; ++word)
        for (uint64_t bits = set.words[word]; bits != 0; bits &= bits - 1)
            names.emplace_back(ShaderKeywordMap::GetName(word * 64 + __builtin_ctzll(bits)));
    // Bits come in registration order, and sorting makes the result independent of it: SPOT (0)
    // and DIRECTIONAL (1) come out as DIRECTIONAL, SPOT.
    std::sort(names.begin(), names.end(),
              [](const core::string& a, const core::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
}

void ShaderKeywordSetToString(const ShaderKeywordSet& set, core::string& text)
{
    dynamic_array<core::string> names(kMemTempAlloc);
    ShaderKeywordSetToNames(set, names);
    // Counts the separating blanks; without the empty case, size() - 1 would wrap around.
    size_t length = names.empty() ? 0 : names.size() - 1;
    for (const core::string& name : names)
        length += name.size();
    text.clear();
    text.reserve(length);
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i != 0)
            text += ' ';
        text += names[i];
    }
}

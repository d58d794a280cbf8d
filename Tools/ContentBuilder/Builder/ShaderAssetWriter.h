// Writes a Shader asset's stored fields itself, because the engine's own write drops the
// precompiled sub-program table: the text, the table compressed as one LZ4 block with its real
// decompressed size, the dependencies (fallbacks and use-pass targets) and the baked flag.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Resources/GpuProgramData.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class ContentBuild;
class Shader;

class ShaderAssetWriter
{
public:
    // The entry's index in the table (what "GpuProgramIndex" names).
    int32_t AddEntry(const CompiledProgramParameters& record, const std::vector<core::string>& keywords);
    // The decompressed table: the entry count, then per entry its offset and length, then the entries.
    void BuildTable(dynamic_array<uint8_t>& out) const;
    int32_t GetEntryCount() const { return int32_t(m_Entries.size()); }

    // A new Shader object holding the text, placed at the path ID of the file (0: the next free
    // one) with the stored fields; the dependencies are shaders placed in the same file.
    Shader* Write(ContentBuild& build, const char* file, int64_t pathID, const char* name, const core::string& text,
                  const std::vector<int64_t>& dependencyPathIDs) const;

private:
    std::vector<dynamic_array<uint8_t>> m_Entries;
};

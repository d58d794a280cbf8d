// A shader asset's stored form (its source, the LZ4-compressed table of precompiled
// sub-programs and its dependencies), read as a loaded object and awakened, which decompresses
// the table and parses the source against it (StoredObjectFuzzing.h).
#include "Runtime/Shaders/Shader.h"
#include "Tests/Fuzz/AssetClassesFuzzing.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeShaderAssetRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(Shader::kClassID, data, size, digest, true);
}
} // namespace

VORNA_FUZZ_READ(Read)

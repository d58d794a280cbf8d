// A procedural texture's stored form (output description, baked pixels and their parameters),
// read and awakened as a loaded object (StoredObjectFuzzing.h): the awake checks the baked bytes
// against their parameters before it uploads them.
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Tests/Fuzz/AssetClassesFuzzing.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeProceduralAssetRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(ProceduralTexture::kClassID, data, size, digest, true);
}
} // namespace

VORNA_FUZZ_READ(Read)

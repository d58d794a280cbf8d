// A procedural material's stored form (the material part, its inputs with their ranges, enumerations
// and altered-output sets, the read fix-ups), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Tests/Fuzz/AssetClassesFuzzing.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeProceduralAssetRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(ProceduralMaterial::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)

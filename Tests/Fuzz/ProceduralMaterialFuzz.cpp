// A procedural material's stored form (the material part, its inputs with their ranges, enumerations
// and altered-output sets, the read fix-ups), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Procedural/ProceduralClassRegistrations.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
void InvokeRegistrations()
{
    TextAsset::StaticRegisterClassID();
    InvokeShadersClassRegistrations();
    InvokeGraphicsClassRegistrations();
    InvokeProceduralClassRegistrations();
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(ProceduralMaterial::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)

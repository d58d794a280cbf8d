// A 2D texture's stored form (its format, size, mip chain, settings and image bytes or their stream), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeGraphicsClassRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(Texture2D::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)

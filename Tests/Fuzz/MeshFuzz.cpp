// A mesh's stored form (vertex data, index buffer, sub-meshes, skin, blend shapes and the compressed mesh), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeMeshClassRegistrations), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(Mesh::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)

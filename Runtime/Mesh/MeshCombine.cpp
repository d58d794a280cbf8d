// Mesh::CombineMeshes: the script-facing combination, which checks every instance before the
// static-batching passes merge the kept ones into the target.
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/StaticBatching.h"
#include "Runtime/Utilities/Logging.h"

// Nothing is written to the target until every instance has been examined. Unusable instances are
// left out and the rest still combine, while a problem with the target itself ends the call.
void Mesh::CombineMeshes(const MeshCombineInstance* instances, uint32_t count, Mesh& target, bool mergeSubMeshes,
                         bool useMatrices)
{
    if (!target.CanAccess())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s", target.GetName()).c_str(),
                          target.GetInstanceID());
        return;
    }
    dynamic_array<MeshCombineInstance> kept(kMemTempAlloc);
    kept.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const MeshCombineInstance& instance = instances[i];
        const Mesh* mesh = instance.mesh;
        if (mesh == nullptr)
        {
            WarningStringMsg("Combine mesh instance %zu is null.", size_t(i));
            continue;
        }
        // Returns even if earlier instances were already kept, since the target would be read as a
        // source while being overwritten.
        if (mesh == &target)
        {
            ErrorStringObject(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                           target.GetName())
                                  .c_str(),
                              target.GetInstanceID());
            return;
        }
        // With two sub-meshes, indices 0 and 1 pass while -1 and 2 are skipped.
        if (instance.subMeshIndex < 0 || uint32_t(instance.subMeshIndex) >= mesh->GetSubMeshCount())
        {
            WarningStringMsg("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex, mesh->GetName());
            continue;
        }
        if (!mesh->CanAccess())
        {
            WarningStringMsg("Cannot combine mesh that does not allow access: %s", mesh->GetName());
            continue;
        }
        // An empty mesh adds nothing, so it is dropped without a warning.
        if (mesh->GetVertexCount() == 0)
            continue;
        if (!instance.IsValid())
        {
            WarningStringMsg("Cannot combine mesh: %s", mesh->GetName());
            continue;
        }
        // Kept pieces stay in input order and are copies, leaving the caller's array untouched.
        kept.push_back(instance);
    }
    const core::string name = target.GetName();
    // Vertices come first because the combined indices refer to them; on failure the index pass is
    // not run.
    if (!StaticBatching::CombineVertices(kept.data(), uint32_t(kept.size()), name.c_str(), target, useMatrices))
        return;
    StaticBatching::CombineIndices(kept.data(), uint32_t(kept.size()), target, mergeSubMeshes, false);
    target.ConvertUnsupportedChannelFormats();
}

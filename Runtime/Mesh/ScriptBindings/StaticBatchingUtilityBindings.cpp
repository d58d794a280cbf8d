// VornaEngine.StaticBatchingUtility's internal calls and the managed combine records: the
// managed arrays of records become engine combine instances (meshes resolved from instance
// IDs, a null for an ID that names nothing) for the static-batching passes.
#include <cstring>

#include "Runtime/Core/ObjectDefines.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/ScriptBindings/MeshScriptBindings.h"
#include "Runtime/Mesh/StaticBatching.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace StaticBatchingUtilityBindings
{
// The managed records, fields contiguous in the managed order.
struct ManagedMeshInstance
{
    int32_t meshInstanceID;
    int32_t rendererInstanceID;
    int32_t additionalStreamsInstanceID;
    float transform[16];
    float lightmapScaleOffset[4];
    float realtimeLightmapScaleOffset[4];
};
// Three 4-byte IDs, a 64-byte matrix and two 16-byte vectors make 108. The managed records are
// read in place at this stride, so a field changed on one side alone would shift every later
// record.
static_assert(sizeof(ManagedMeshInstance) == 108, "MeshInstance is 108 bytes");
struct ManagedSubMeshInstance
{
    int32_t meshInstanceID;
    int32_t vertexOffset;
    int32_t gameObjectInstanceID;
    int32_t subMeshIndex;
    float transform[16];
};
static_assert(sizeof(ManagedSubMeshInstance) == 80, "SubMeshInstance is 80 bytes");

// Zero is answered without a lookup; another ID goes through PPtr, and the callers store a null
// result in the instance as it is.
Mesh* MeshFromInstanceID(int32_t instanceID)
{
    return instanceID != 0 ? PPtr<Mesh>(instanceID).Get() : nullptr;
}

// A typed view of the array's own storage from element 0, with no copy made, so it is good only
// while the array stays where it is. For an empty array the callers' loops do not run and the
// pointer is not read.
template<class Record>
const Record* Records(ScriptingArrayPtr array)
{
    return array != nullptr ? static_cast<const Record*>(ScriptingArrayElementPtr(array, 0, int32_t(sizeof(Record)))) : nullptr;
}

ScriptingObjectPtr InternalCombineVertices(ScriptingArrayPtr meshInstances, ScriptingStringPtr name)
{
    const int32_t count = ScriptingArrayLength(meshInstances);
    const ManagedMeshInstance* records = Records<ManagedMeshInstance>(meshInstances);
    dynamic_array<MeshCombineInstance> instances(size_t(count), kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        MeshCombineInstance& instance = instances[i];
        // This pass fills the additional streams and both lightmap vectors; InternalCombineIndices
        // fills the vertex offset and sub-mesh index instead.
        instance.mesh = MeshFromInstanceID(records[i].meshInstanceID);
        instance.additionalStreams = MeshFromInstanceID(records[i].additionalStreamsInstanceID);
        instance.transform = Matrix4x4f(records[i].transform);
        const float* s = records[i].lightmapScaleOffset;
        const float* r = records[i].realtimeLightmapScaleOffset;
        instance.lightmapScaleOffset = Vector4f(s[0], s[1], s[2], s[3]);
        instance.realtimeLightmapScaleOffset = Vector4f(r[0], r[1], r[2], r[3]);
    }
    // The target is made after the records are resolved, and a null one ends the call before the
    // name is converted or anything is combined.
    Mesh* mesh = StaticBatching::CreateCombinedMesh(kAwakeFromLoadDefault, kMemBaseObject);
    if (mesh == nullptr)
        return nullptr;
    // Held in a local because c_str() only lends its characters, and CombineVertices needs them
    // until it returns.
    const core::string text = ICallString::ToUTF8(name);
    StaticBatching::CombineVertices(instances.data(), uint32_t(count), text.c_str(), *mesh, true);
    return GetOrCreateScriptingWrapper(mesh);
}

void InternalCombineIndices(ScriptingArrayPtr subMeshInstances, ScriptingObjectPtr combinedMesh)
{
    // Resolved before the temporary array is built, so a combinedMesh without a native object ends
    // the call before any work is done.
    Mesh& mesh = *GetNativeObjectOrThrow<Mesh>(combinedMesh);
    const int32_t count = ScriptingArrayLength(subMeshInstances);
    const ManagedSubMeshInstance* records = Records<ManagedSubMeshInstance>(subMeshInstances);
    dynamic_array<MeshCombineInstance> instances(size_t(count), kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        MeshCombineInstance& instance = instances[i];
        instance.mesh = MeshFromInstanceID(records[i].meshInstanceID);
        instance.vertexOffset = records[i].vertexOffset;
        instance.subMeshIndex = records[i].subMeshIndex;
        instance.transform = Matrix4x4f(records[i].transform);
    }
    StaticBatching::CombineIndices(instances.data(), uint32_t(count), mesh, false, true);
    // A static batch belongs to its renderers: scripts no longer read it, and its indices stay
    // in memory once the vertex data is released after upload.
    mesh.SetIsReadable(false);
    mesh.SetKeepIndices(true);
    // Comes after both flags, so that the mesh awakens with the readability and index retention it
    // is to keep.
    mesh.AwakeFromLoad(kAwakeFromLoadDefault);
}
} // namespace StaticBatchingUtilityBindings

void RegisterStaticBatchingUtilityBindings()
{
    using namespace StaticBatchingUtilityBindings;
    // The name must match the managed type and method. The function goes in as an untyped address,
    // so the compiler cannot compare its parameters with the managed declaration: a changed
    // signature has to be changed on both sides.
    RegisterInternalCall("VornaEngine.StaticBatchingUtility::InternalCombineVertices",
                         reinterpret_cast<const void*>(&InternalCombineVertices));
    RegisterInternalCall("VornaEngine.StaticBatchingUtility::InternalCombineIndices",
                         reinterpret_cast<const void*>(&InternalCombineIndices));
}

// VornaEngine.Mesh's internal calls: managed arrays in and out of the mesh's channels and
// index lists, the access errors the managed side asks for, and the whole-mesh edits. Receivers
// are unwrapped first (a null or destroyed mesh raises NullReferenceException without text),
// except where a call says otherwise.
#include "Runtime/Mesh/ScriptBindings/MeshScriptBindings.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/ObjectDefines.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshCombineInstance.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"

namespace MeshBindings
{
// Indexed by vertex channel number, so the order has to follow the channel constants. The names
// are those shown in the access error.
const char* const kMeshBindingChannelNames[kVertexChannelCount] = {"vertices", "normals", "colors", "uv",
                                                                   "uv2",      "uv3",     "uv4",    "tangents"};

Mesh& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Mesh>(self);
}

// Element 0 lies at offset zero whatever the element size, so a size of 0 is passed. The result
// points into the managed array itself, not at a copy.
const void* ElementData(ScriptingArrayPtr array)
{
    return array != nullptr ? ScriptingArrayElementPtr(array, 0, 0) : nullptr;
}

// Makes a managed Int32 array and copies the values in one block. An empty list gives an array of
// length 0 with no copy, and a failed allocation is returned as null.
ScriptingArrayPtr NewIntArray(const dynamic_array<int32_t>& values)
{
    ScriptingClassPtr intClass = ScriptingClassFromName(ScriptingGetCorlibImage(), "System", "Int32");
    ScriptingArrayPtr array = ScriptingArrayNew(intClass, int32_t(sizeof(int32_t)), int64_t(values.size()));
    if (array != nullptr && !values.empty())
        std::memcpy(ScriptingArrayElementPtr(array, 0, int32_t(sizeof(int32_t))), values.data(), values.size() * sizeof(int32_t));
    return array;
}

void Internal_Create(ScriptingObjectPtr managed)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (mesh == nullptr)
        return;
    // The native mesh is reset to its defaults first, then tied to the managed object, and woken
    // last, so that AwakeFromLoad runs on a mesh that is already initialised and has its wrapper.
    mesh->Reset();
    if (managed != nullptr)
        GetOrCreateScriptingWrapperLocked(*mesh, managed);
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

void Clear(ScriptingObjectPtr self, bool keepVertexLayout)
{
    Self(self).Clear(keepVertexLayout);
}

bool get_canAccess(ScriptingObjectPtr self)
{
    return Self(self).CanAccess();
}

void PrintErrorCantAccessMesh(ScriptingObjectPtr self, int32_t channel)
{
    const Mesh& mesh = Self(self);
    // The channel number comes from the managed side, so it is checked before it indexes the
    // table; an unknown one leaves the name blank in the message.
    const char* name = channel >= 0 && channel < kVertexChannelCount ? kMeshBindingChannelNames[channel] : "";
    ErrorString(FormatString("Not allowed to access %s on mesh '%s'", name, mesh.GetName()).c_str());
}

// Index lists have no channel number, so they need a message of their own.
void PrintErrorCantAccessMeshForIndices(ScriptingObjectPtr self)
{
    ErrorString(FormatString("Not allowed to access triangles/indices on mesh '%s'", Self(self).GetName()).c_str());
}

// With the mesh as context; a null or destroyed receiver gives context 0, not an exception.
void PrintErrorBadSubmeshIndexTriangles(ScriptingObjectPtr self)
{
    ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceIDFromScriptingObject(self));
}

// Takes the instance ID directly instead of going through Self, so this call too reports a dead
// receiver without raising an exception.
void PrintErrorBadSubmeshIndexIndices(ScriptingObjectPtr self)
{
    ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceIDFromScriptingObject(self));
}

// A null array (or a count of 0) removes the channel; positions have no removal form.
void SetArrayForChannelImpl(ScriptingObjectPtr self, int32_t channel, int32_t format, int32_t dimension, ScriptingArrayPtr array,
                            int32_t count)
{
    Mesh& mesh = Self(self);
    const void* data = ElementData(array);
    // A null array forces the count to 0 even if the caller passed a larger one, and a negative
    // count also becomes 0 before the cast to unsigned, where -1 would turn into 4294967295.
    const uint32_t n = array != nullptr ? uint32_t(std::max(count, 0)) : 0;
    switch (channel)
    {
        case kVertexChannelPosition: mesh.SetVertices(static_cast<const Vector3f*>(data), n); break;
        case kVertexChannelNormal: mesh.SetNormals(static_cast<const Vector3f*>(data), n); break;
        case kVertexChannelColor:
            // Any non-zero format means ColorRGBA32 elements and 0 means ColorRGBAf. The array's
            // real element type is not checked here, so the managed caller has to pass the
            // matching format.
            if (format != 0)
                mesh.SetColors32(static_cast<const ColorRGBA32*>(data), n);
            else
                mesh.SetColors(static_cast<const ColorRGBAf*>(data), n);
            break;
        case kVertexChannelTexCoord0:
        case kVertexChannelTexCoord1:
        case kVertexChannelTexCoord2:
        case kVertexChannelTexCoord3:
            // Two to four floats per coordinate are accepted; another dimension leaves the mesh as
            // it is, without an error. The channel is turned into a UV set index, so
            // kVertexChannelTexCoord2 becomes set 2.
            if (dimension >= 2 && dimension <= 4)
                mesh.SetUVs(channel - kVertexChannelTexCoord0, static_cast<const float*>(data), dimension, n);
            break;
        case kVertexChannelTangent: mesh.SetTangents(static_cast<const float*>(data), n); break;
        // An unknown channel number is ignored silently.
        default: break;
    }
}

// Allocates a new managed array with one element per vertex and lets the mesh write straight into
// it. A mesh without vertices gives an array of length 0, while a bad channel or dimension gives
// null.
ScriptingArrayPtr GetAllocArrayFromChannelImpl(ScriptingObjectPtr self, int32_t channel, int32_t format, int32_t dimension)
{
    Mesh& mesh = Self(self);
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    const int64_t count = mesh.GetVertexCount();
    // Colours are handled before the range checks below, because their element type follows from
    // the format and the dimension plays no part.
    if (channel == kVertexChannelColor)
    {
        const bool bytes = format != 0;
        const int32_t size = bytes ? int32_t(sizeof(ColorRGBA32)) : int32_t(sizeof(ColorRGBAf));
        ScriptingArrayPtr array = ScriptingArrayNew(bytes ? classes.color32 : classes.color, size, count);
        if (array == nullptr || count == 0)
            return array;
        void* out = ScriptingArrayElementPtr(array, 0, size);
        if (bytes)
            mesh.GetColors32(static_cast<ColorRGBA32*>(out));
        else
            mesh.GetColors(static_cast<ColorRGBAf*>(out));
        return array;
    }
    if (channel < 0 || channel >= kVertexChannelCount || dimension < 2 || dimension > 4)
        return nullptr;
    // The element type and size must agree, as the mesh writes tightly packed floats: dimension 3
    // picks Vector3 with 12 bytes per element, so 100 vertices fill 1200 bytes.
    ScriptingClassPtr element = dimension == 4 ? classes.vector4 : dimension == 3 ? classes.vector3 : classes.vector2;
    const int32_t size = dimension * int32_t(sizeof(float));
    ScriptingArrayPtr array = ScriptingArrayNew(element, size, count);
    if (array != nullptr && count != 0)
        mesh.GetChannelAsFloats(channel, static_cast<float*>(ScriptingArrayElementPtr(array, 0, size)), uint8_t(dimension));
    return array;
}

bool HasChannel(ScriptingObjectPtr self, int32_t channel)
{
    // The receiver is unwrapped before the channel is tested, so a destroyed mesh raises its
    // exception even when the channel number is out of range.
    Mesh& mesh = Self(self);
    return channel >= 0 && channel < kVertexChannelCount && mesh.HasChannel(channel);
}

// The list's item array (its first field), no copy.
ScriptingArrayPtr ExtractArrayFromList(ScriptingObjectPtr list)
{
    return list != nullptr ? ScriptingListGetItems(list) : nullptr;
}

ScriptingArrayPtr GetTrianglesImpl(ScriptingObjectPtr self, int32_t subMesh)
{
    Mesh& mesh = Self(self);
    dynamic_array<int32_t> triangles(kMemTempAlloc);
    // A negative index selects the overload without a sub-mesh, which is how the managed side asks
    // for the triangles of the mesh as a whole.
    if (subMesh < 0)
        mesh.GetTriangles(triangles);
    else
        mesh.GetTriangles(triangles, uint32_t(subMesh));
    return NewIntArray(triangles);
}

// Has no form for the whole mesh, unlike GetTrianglesImpl: the index goes on to the mesh as it is.
ScriptingArrayPtr GetIndicesImpl(ScriptingObjectPtr self, int32_t subMesh)
{
    Mesh& mesh = Self(self);
    dynamic_array<int32_t> indices(kMemTempAlloc);
    mesh.GetIndices(indices, uint32_t(subMesh));
    return NewIntArray(indices);
}

// Sub-mesh -1 makes the mesh one sub-mesh and sets that.
void SetIndicesForSubMesh(Mesh& mesh, int32_t subMesh, int32_t topology, ScriptingArrayPtr array, int32_t count, bool calculateBounds)
{
    if (subMesh == -1)
    {
        // The count is set before the indices so that sub-mesh 0 exists when they arrive; with
        // three sub-meshes before the call, one is left after it.
        mesh.SetSubMeshCount(1);
        subMesh = 0;
    }
    const int32_t* indices = static_cast<const int32_t*>(ElementData(array));
    // A negative count is passed on as 0. The requested topology and bounds choice go through
    // unchanged.
    mesh.SetTrianglesChecked(indices, uint32_t(std::max(count, 0)), uint32_t(subMesh), topology, calculateBounds);
}

// Shares the path of SetIndicesImpl with the topology fixed to triangles.
void SetTrianglesImpl(ScriptingObjectPtr self, int32_t subMesh, ScriptingArrayPtr array, int32_t count, bool calculateBounds)
{
    SetIndicesForSubMesh(Self(self), subMesh, kPrimitiveTriangles, array, count, calculateBounds);
}

void SetIndicesImpl(ScriptingObjectPtr self, int32_t subMesh, int32_t topology, ScriptingArrayPtr array, int32_t count,
                    bool calculateBounds)
{
    SetIndicesForSubMesh(Self(self), subMesh, topology, array, count, calculateBounds);
}

// The box is written through a pointer supplied by the caller instead of being returned by value.
void INTERNAL_get_bounds(ScriptingObjectPtr self, AABB* bounds)
{
    *bounds = Self(self).GetLocalAABB();
}

void RecalculateBounds(ScriptingObjectPtr self)
{
    Mesh& mesh = Self(self);
    // A mesh that may not be accessed is left unchanged and an error is logged; no exception
    // reaches the script for this.
    if (mesh.CanAccess())
        mesh.RecalculateBounds();
    else
        ErrorString(FormatString("Not allowed to call RecalculateBounds() on mesh '%s'", mesh.GetName()).c_str());
}

void RecalculateNormals(ScriptingObjectPtr self)
{
    // Unwrapped once and kept, since the mesh is needed for the access test, the work and the name
    // in the error.
    Mesh& mesh = Self(self);
    if (mesh.CanAccess())
        mesh.RecalculateNormals();
    else
        ErrorString(FormatString("Not allowed to call RecalculateNormals() on mesh '%s'", mesh.GetName()).c_str());
}

// Nothing to do, so the receiver is not even unwrapped.
void Optimize(ScriptingObjectPtr)
{
}

int32_t get_vertexCount(ScriptingObjectPtr self)
{
    return int32_t(Self(self).GetVertexCount());
}

int32_t get_subMeshCount(ScriptingObjectPtr self)
{
    return int32_t(Self(self).GetSubMeshCount());
}

// The count is checked before the receiver is unwrapped.
void set_subMeshCount(ScriptingObjectPtr self, int32_t count)
{
    if (count < 0)
    {
        ErrorString("subMeshCount can't be set to negative value");
        return;
    }
    // The count is known not to be negative here, so the cast to unsigned keeps its value.
    Self(self).SetSubMeshCount(uint32_t(count));
}

void MarkDynamic(ScriptingObjectPtr self)
{
    Mesh& mesh = Self(self);
    // Unlike the recalculate calls, this one does nothing and logs nothing when the mesh may not
    // be accessed.
    if (mesh.CanAccess())
        mesh.MarkDynamic();
}

// VornaEngine.CombineInstance: mesh instance ID, sub-mesh index, transform.
struct ManagedCombineInstance
{
    // Field order and sizes mirror the managed struct, because the array's memory is read in place
    // through this type: 4 + 4 + 16 * 4 = 72 bytes.
    int32_t meshInstanceID;
    int32_t subMeshIndex;
    float transform[16];
};
// Stops the build if the native size drifts; a different size would shift each record after the
// first.
static_assert(sizeof(ManagedCombineInstance) == 72, "CombineInstance is 72 bytes");

// Translates the managed records into native combine instances and passes them on in the same
// order, with the receiver as the target that takes the result.
void CombineMeshes(ScriptingObjectPtr self, ScriptingArrayPtr combine, bool mergeSubMeshes, bool useMatrices)
{
    Mesh& target = Self(self);
    const int32_t count = ScriptingArrayLength(combine);
    // The address of element 0 is asked for just when there is one; with a count of 0 the pointer
    // stays null and the loop below does not use it.
    const ManagedCombineInstance* records =
        count != 0 ? static_cast<const ManagedCombineInstance*>(ScriptingArrayElementPtr(combine, 0, int32_t(sizeof(ManagedCombineInstance))))
                   : nullptr;
    dynamic_array<MeshCombineInstance> instances(size_t(count), kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        // An ID of 0 means no mesh and skips the lookup. The record is still passed on with a null
        // mesh, so positions in the native list match those in the managed array.
        instances[i].mesh = records[i].meshInstanceID != 0 ? PPtr<Mesh>(records[i].meshInstanceID).Get() : nullptr;
        instances[i].subMeshIndex = records[i].subMeshIndex;
        instances[i].transform = Matrix4x4f(records[i].transform);
    }
    Mesh::CombineMeshes(instances.data(), uint32_t(count), target, mergeSubMeshes, useMatrices);
}
} // namespace MeshBindings

// Connects each function above to the managed method of the same name. A newly added call needs
// its own line here before scripts can reach it.
void RegisterMeshBindings()
{
    using namespace MeshBindings;
// The name is used both as text and as the function, so renaming a function also changes the
// managed name it is registered under. The cast drops the signature, so the compiler cannot check
// the parameters against the managed declaration; both have to be changed together.
#define MESH_BINDING(name) RegisterInternalCall("VornaEngine.Mesh::" #name, reinterpret_cast<const void*>(&name))
    MESH_BINDING(Internal_Create);
    MESH_BINDING(Clear);
    MESH_BINDING(CombineMeshes);
    MESH_BINDING(get_canAccess);
    MESH_BINDING(PrintErrorCantAccessMesh);
    MESH_BINDING(PrintErrorCantAccessMeshForIndices);
    MESH_BINDING(PrintErrorBadSubmeshIndexTriangles);
    MESH_BINDING(PrintErrorBadSubmeshIndexIndices);
    MESH_BINDING(SetArrayForChannelImpl);
    MESH_BINDING(GetAllocArrayFromChannelImpl);
    MESH_BINDING(HasChannel);
    MESH_BINDING(ExtractArrayFromList);
    MESH_BINDING(GetTrianglesImpl);
    MESH_BINDING(GetIndicesImpl);
    MESH_BINDING(SetTrianglesImpl);
    MESH_BINDING(SetIndicesImpl);
    MESH_BINDING(INTERNAL_get_bounds);
    MESH_BINDING(RecalculateBounds);
    MESH_BINDING(RecalculateNormals);
    MESH_BINDING(Optimize);
    MESH_BINDING(get_vertexCount);
    MESH_BINDING(get_subMeshCount);
    MESH_BINDING(set_subMeshCount);
    MESH_BINDING(MarkDynamic);
#undef MESH_BINDING
}

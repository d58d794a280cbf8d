/*
 * Gives scripts access to an engine mesh, which holds the geometry; this side only checks, picks
 * formats and forwards. Channel reads meet in ReadChannel and channel writes in
 * SetSizedArrayForChannel, which both ask GetCanAccess before they touch data. Access to a single
 * sub-mesh goes through CheckCanAccessSubMesh instead, which also tests the index. Lists are
 * reduced to their backing array plus an explicit count, so arrays and lists share the same static
 * Impl calls at the bottom. A mesh must have gone through Construct before any of this, because
 * that creates its engine side.
 */
#include "ScriptingAPI/Physics/Mesh.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
void Mesh::Construct()
{
    Internal_Create(this);
}

Managed::Ref<Mesh> Mesh::Create()
{
    // Construct is called by hand after New, as it is the step that creates the engine mesh.
    Managed::Ref<Mesh> mesh = Managed::New<Mesh>();
    mesh->Construct();
    return mesh;
}

void Mesh::Internal_Create(Mesh* mesh)
{
    // The signature names the mesh as a parameter because the managed method is static. For
    // instance methods, such as Clear below, the mesh is still passed first but does not appear in
    // the text.
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::Internal_Create(VornaEngine.Mesh)");
    s_Call(mesh);
}

void Mesh::Clear(bool keepVertexLayout)
{
    static Managed::InternalCall<void(Mesh*, bool)> s_Call("VornaEngine.Mesh::Clear(System.Boolean)");
    s_Call(this, keepVertexLayout);
}

bool Mesh::GetCanAccess()
{
    static Managed::InternalCall<bool(Mesh*)> s_Call("VornaEngine.Mesh::get_canAccess()");
    return s_Call(this);
}

int32_t Mesh::GetVertexCount()
{
    static Managed::InternalCall<int32_t(Mesh*)> s_Call("VornaEngine.Mesh::get_vertexCount()");
    return s_Call(this);
}

int32_t Mesh::GetSubMeshCount()
{
    static Managed::InternalCall<int32_t(Mesh*)> s_Call("VornaEngine.Mesh::get_subMeshCount()");
    return s_Call(this);
}

void Mesh::SetSubMeshCount(int32_t count)
{
    static Managed::InternalCall<void(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::set_subMeshCount(System.Int32)");
    s_Call(this, count);
}

// The channel number is not checked here; it goes to the engine as given.
bool Mesh::HasChannel(int32_t channel)
{
    static Managed::InternalCall<bool(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::HasChannel(VornaEngine.Mesh/InternalShaderChannel)");
    return s_Call(this, channel);
}

// Gives the number of float components per vertex for the default read and write paths. Channel 5
// (kChannelUV3) gives 2 and channel 7 (kChannelTangents) gives 4, while 8 or -1 falls to the
// default case and raises. Packed colours do not come through here; their callers pass a dimension
// of 1 themselves.
int32_t Mesh::DefaultDimensionForChannel(int32_t channel)
{
    switch (channel)
    {
    case kChannelVertices:
    case kChannelNormals:
        return 3;
    case kChannelColors:
    case kChannelTangents:
        return 4;
    case kChannelUV:
    case kChannelUV2:
    case kChannelUV3:
    case kChannelUV4:
        return 2;
    default:
        Managed::ThrowArgument(("Channel " + std::to_string(channel) + " is not a vertex channel (valid: 0 to 7).").c_str(), "channel");
    }
}

int32_t Mesh::UVIndexToChannel(int32_t index)
{
    // The unsigned cast covers both ends with one comparison: -1 becomes 4294967295 and fails just
    // as 4 does.
    if (uint32_t(index) > 3u)
        Managed::ThrowArgument(("Texture coordinate set " + std::to_string(index) + " does not exist (valid: 0 to 3).").c_str(), "uvIndex");
    // Works because the four coordinate-set channels are numbered consecutively: index 2 gives 3 +
    // 2 = 5, which is kChannelUV3. Renumbering the enum would break this sum.
    return kChannelUV + index;
}

void Mesh::PrintErrorCantAccessMesh(int32_t channel)
{
    static Managed::InternalCall<void(Mesh*, int32_t)> s_Call(
        "VornaEngine.Mesh::PrintErrorCantAccessMesh(VornaEngine.Mesh/InternalShaderChannel)");
    s_Call(this, channel);
}

void Mesh::PrintErrorCantAccessMeshForIndices()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::PrintErrorCantAccessMeshForIndices()");
    s_Call(this);
}

void Mesh::PrintErrorBadSubmeshIndexTriangles()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::PrintErrorBadSubmeshIndexTriangles()");
    s_Call(this);
}

void Mesh::PrintErrorBadSubmeshIndexIndices()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::PrintErrorBadSubmeshIndexIndices()");
    s_Call(this);
}

// Reads a whole channel as a typed array. The expected element class is settled first, because the
// empty answers need it as much as the check of the engine's result does.
Managed::Ref<System::Array> Mesh::ReadChannel(int32_t channel, int32_t format, int32_t dimension)
{
    // Colours are told apart by channel and format before the dimension is looked at. Otherwise
    // float colours, with dimension 4, would be taken for Vector4, and packed ones, with dimension
    // 1, would end up as Vector2.
    const Managed::Class& element = channel == kChannelColors ? (format != kFormatFloat ? Managed::ClassOf<Color32>::Get() : Managed::ClassOf<Color>::Get())
                                    : dimension == 4                 ? Managed::ClassOf<Vector4>::Get()
                                    : dimension == 3                 ? Managed::ClassOf<Vector3>::Get()
                                                                     : Managed::ClassOf<Vector2>::Get();
    // Access is tested before the channel's presence, so an unreadable mesh logs its error even
    // when the channel is absent.
    if (!GetCanAccess())
    {
        PrintErrorCantAccessMesh(channel);
        return System::Array::New(element, 0);
    }
    // An absent channel is a normal state, not an error: the answer is an empty array of the right
    // type and nothing is logged.
    if (!HasChannel(channel))
        return System::Array::New(element, 0);
    Managed::Ref<System::Array> values = GetAllocArrayFromChannelImpl(this, channel, format, dimension);
    // Classes are compared by address, so the element class must be the very same one, not merely
    // compatible. A null result skips the test and is returned as null.
    if (values.Get() != nullptr && &values->GetElementClass() != &element)
        Managed::ThrowInvalidCast(values->GetClass(), element.GetArrayClass());
    return values;
}

// The common end of all channel writes. The count travels separately from the array because a
// list's backing array can be longer than the number of elements in use.
void Mesh::SetSizedArrayForChannel(int32_t channel, int32_t format, int32_t dimension, System::Array* values, int32_t count)
{
    if (GetCanAccess())
        SetArrayForChannelImpl(this, channel, format, dimension, values, count);
    else
        PrintErrorCantAccessMesh(channel);
}

// Defined in this source file, so it is instantiated for the list types used below. A new element
// type needs its caller here too, or the definition moved to the header.
template<class T>
void Mesh::WriteChannelList(int32_t channel, int32_t format, int32_t dimension, System::Collections::Generic::List<T>* list)
{
    // The temporary reference from ExtractArrayFromList lives until the end of the full
    // expression, so the array stays referenced during the call. The list is unpacked before the
    // access check, and a null list is passed to ExtractArrayFromList as well, with a count of 0.
    SetSizedArrayForChannel(channel, format, dimension, ExtractArrayFromList(list).Get(), list != nullptr ? list->GetCount() : 0);
}

void Mesh::SetVerticesList(System::Collections::Generic::List<Vector3>* vertices)
{
    WriteChannelList(kChannelVertices, kFormatFloat, 3, vertices);
}

void Mesh::SetNormalsList(System::Collections::Generic::List<Vector3>* normals)
{
    WriteChannelList(kChannelNormals, kFormatFloat, 3, normals);
}

void Mesh::SetTangentsList(System::Collections::Generic::List<Vector4>* tangents)
{
    WriteChannelList(kChannelTangents, kFormatFloat, 4, tangents);
}

void Mesh::SetColors32List(System::Collections::Generic::List<Color32>* colors)
{
    // A Color32 counts as one packed element, hence dimension 1 rather than 4. SetColors32 and
    // GetColors32 use the same pair of format and dimension, and the three must agree.
    WriteChannelList(kChannelColors, kFormatColor32, 1, colors);
}

void Mesh::SetUVList(int32_t index, System::Collections::Generic::List<Vector2>* uvs)
{
    // Tested here as well because UVIndexToChannel would raise an exception for the same index.
    // With this check, index 4 ends in a log entry and the script carries on.
    if (uint32_t(index) > 3u)
    {
        const std::string message = "Texture coordinate set " + std::to_string(index) + " does not exist (valid: 0 to 3); nothing was written.";
        Debug::LogErrorMessage(System::String::New(message.c_str()).Get());
        return;
    }
    WriteChannelList(UVIndexToChannel(index), kFormatFloat, 2, uvs);
}

// Gate for work on a single sub-mesh. It stops at the first failure, so a refused call logs one
// error, and aboutTriangles only selects the wording for a bad index.
bool Mesh::CheckCanAccessSubMesh(int32_t subMesh, bool aboutTriangles)
{
    if (!GetCanAccess())
    {
        PrintErrorCantAccessMeshForIndices();
        return false;
    }
    // With two sub-meshes, 0 and 1 pass, while 2 and -1 are refused.
    if (subMesh >= 0 && subMesh < GetSubMeshCount())
        return true;
    if (aboutTriangles)
        PrintErrorBadSubmeshIndexTriangles();
    else
        PrintErrorBadSubmeshIndexIndices();
    return false;
}

Managed::Ref<System::Array> Mesh::GetTriangles()
{
    // Here -1 stands for all sub-meshes. CheckCanAccessSubMesh would refuse that value, so only
    // access is tested.
    if (GetCanAccess())
        return GetTrianglesImpl(this, -1);
    PrintErrorCantAccessMeshForIndices();
    return System::Array::NewOf<int32_t>(0);
}

void Mesh::SetTriangles(System::Array* triangles)
{
    if (!GetCanAccess())
    {
        PrintErrorCantAccessMeshForIndices();
        return;
    }
    // As in GetTriangles, -1 addresses the mesh as a whole. This form gives the script no choice
    // about the bounds: they are always requested. A null array is sent with a count of 0.
    SetTrianglesImpl(this, -1, triangles, SafeArrayLength(triangles), true);
}

Managed::Ref<System::Array> Mesh::GetTrianglesOf(int32_t subMesh)
{
    // A refusal yields an empty int array, so a script can loop over the result without a null
    // test.
    return CheckCanAccessSubMesh(subMesh, true) ? GetTrianglesImpl(this, subMesh) : System::Array::NewOf<int32_t>(0);
}

void Mesh::SetTrianglesOf(System::Array* triangles, int32_t subMesh, bool calculateBounds)
{
    if (CheckCanAccessSubMesh(subMesh, true))
        SetTrianglesImpl(this, subMesh, triangles, SafeArrayLength(triangles), calculateBounds);
}

void Mesh::SetTrianglesList(System::Collections::Generic::List<int32_t>* triangles, int32_t subMesh, bool calculateBounds)
{
    // The check comes first, so a refused call never unpacks the list. The count is the list's
    // own, not the backing array's length: a list of 6 indices in an array of 8 slots sends 6.
    if (CheckCanAccessSubMesh(subMesh, true))
        SetTrianglesImpl(this, subMesh, ExtractArrayFromList(triangles).Get(), triangles != nullptr ? triangles->GetCount() : 0,
                         calculateBounds);
}

Managed::Ref<System::Array> Mesh::GetIndices(int32_t subMesh)
{
    return CheckCanAccessSubMesh(subMesh, false) ? GetIndicesImpl(this, subMesh) : System::Array::NewOf<int32_t>(0);
}

void Mesh::SetIndices(System::Array* indices, int32_t topology, int32_t subMesh, bool calculateBounds)
{
    // The topology is not validated on this side; only access and the sub-mesh index are.
    if (CheckCanAccessSubMesh(subMesh, false))
        SetIndicesImpl(this, subMesh, topology, indices, SafeArrayLength(indices), calculateBounds);
}

Bounds Mesh::GetBounds()
{
    static Managed::InternalCall<void(Mesh*, Bounds*)> s_Call("VornaEngine.Mesh::INTERNAL_get_bounds(VornaEngine.Bounds&)");
    // The engine writes its answer through the pointer, and the braces give the struct defined
    // contents before that.
    Bounds bounds{};
    s_Call(this, &bounds);
    return bounds;
}

void Mesh::RecalculateBounds()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::RecalculateBounds()");
    s_Call(this);
}

void Mesh::RecalculateNormals()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::RecalculateNormals()");
    s_Call(this);
}

void Mesh::Optimize()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::Optimize()");
    s_Call(this);
}

void Mesh::MarkDynamic()
{
    static Managed::InternalCall<void(Mesh*)> s_Call("VornaEngine.Mesh::MarkDynamic()");
    s_Call(this);
}

void Mesh::CombineMeshes(System::Array* instances, bool mergeSubMeshes, bool useMatrices)
{
    static Managed::InternalCall<void(Mesh*, System::Array*, bool, bool)> s_Call(
        "VornaEngine.Mesh::CombineMeshes(VornaEngine.CombineInstance[],System.Boolean,System.Boolean)");
    // The flags and the array, null included, go to the engine without a check on this side.
    s_Call(this, instances, mergeSubMeshes, useMatrices);
}

// The array is untyped here, so the compiler cannot notice a format or dimension that does not fit
// its elements. Callers must keep the three in step, and the instance methods of this class test
// access before they get here.
void Mesh::SetArrayForChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension, System::Array* values, int32_t count)
{
    static Managed::InternalCall<void(Mesh*, int32_t, int32_t, int32_t, System::Array*, int32_t)> s_Call(
        "VornaEngine.Mesh::SetArrayForChannelImpl(VornaEngine.Mesh/InternalShaderChannel,VornaEngine.Mesh/"
        "InternalVertexChannelType,System.Int32,System.Array,System.Int32)");
    s_Call(mesh, channel, format, dimension, values, count);
}

Managed::Ref<System::Array> Mesh::GetAllocArrayFromChannelImpl(Mesh* mesh, int32_t channel, int32_t format, int32_t dimension)
{
    static Managed::InternalCall<System::Array*(Mesh*, int32_t, int32_t, int32_t)> s_Call(
        "VornaEngine.Mesh::GetAllocArrayFromChannelImpl(VornaEngine.Mesh/InternalShaderChannel,VornaEngine.Mesh/"
        "InternalVertexChannelType,System.Int32)");
    return s_Call(mesh, channel, format, dimension);
}

// Takes a plain object so that lists of any element type can use one call. The result may have
// unused slots after the last element, so it must be passed on together with the list's count.
Managed::Ref<System::Array> Mesh::ExtractArrayFromList(System::Object* list)
{
    static Managed::InternalCall<System::Array*(System::Object*)> s_Call("VornaEngine.Mesh::ExtractArrayFromList(System.Object)");
    return s_Call(list);
}

// Callers pass either an index that has been checked or -1 for the whole mesh; nothing is tested
// at this level.
Managed::Ref<System::Array> Mesh::GetTrianglesImpl(Mesh* mesh, int32_t subMesh)
{
    static Managed::InternalCall<System::Array*(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::GetTrianglesImpl(System.Int32)");
    return s_Call(mesh, subMesh);
}

Managed::Ref<System::Array> Mesh::GetIndicesImpl(Mesh* mesh, int32_t subMesh)
{
    static Managed::InternalCall<System::Array*(Mesh*, int32_t)> s_Call("VornaEngine.Mesh::GetIndicesImpl(System.Int32)");
    return s_Call(mesh, subMesh);
}

void Mesh::SetTrianglesImpl(Mesh* mesh, int32_t subMesh, System::Array* triangles, int32_t count, bool calculateBounds)
{
    static Managed::InternalCall<void(Mesh*, int32_t, System::Array*, int32_t, bool)> s_Call(
        "VornaEngine.Mesh::SetTrianglesImpl(System.Int32,System.Array,System.Int32,System.Boolean)");
    s_Call(mesh, subMesh, triangles, count, calculateBounds);
}

void Mesh::SetIndicesImpl(Mesh* mesh, int32_t subMesh, int32_t topology, System::Array* indices, int32_t count, bool calculateBounds)
{
    static Managed::InternalCall<void(Mesh*, int32_t, int32_t, System::Array*, int32_t, bool)> s_Call(
        "VornaEngine.Mesh::SetIndicesImpl(System.Int32,VornaEngine.MeshTopology,System.Array,System.Int32,System.Boolean)");
    s_Call(mesh, subMesh, topology, indices, count, calculateBounds);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Mesh, "VornaEngine", "Mesh", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Clear);
    VORNA_NAMED_METHOD("get_canAccess", GetCanAccess);
    VORNA_NAMED_METHOD("get_vertexCount", GetVertexCount);
    VORNA_NAMED_METHOD("get_subMeshCount", GetSubMeshCount);
    VORNA_NAMED_METHOD("set_subMeshCount", SetSubMeshCount);
    VORNA_NAMED_METHOD("get_vertices", GetVertices);
    VORNA_NAMED_METHOD("set_vertices", SetVertices);
    // Names differ only in case and prefix: set_vertices is the property setter and takes an
    // array, while SetVertices takes a list. Normals and tangents follow the same pattern.
    VORNA_NAMED_METHOD("SetVertices", SetVerticesList);
    VORNA_NAMED_METHOD("get_normals", GetNormals);
    VORNA_NAMED_METHOD("set_normals", SetNormals);
    VORNA_NAMED_METHOD("SetNormals", SetNormalsList);
    VORNA_NAMED_METHOD("get_tangents", GetTangents);
    VORNA_NAMED_METHOD("set_tangents", SetTangents);
    VORNA_NAMED_METHOD("SetTangents", SetTangentsList);
    VORNA_NAMED_METHOD("get_uv", GetUV);
    VORNA_NAMED_METHOD("set_uv", SetUV);
    VORNA_NAMED_METHOD("get_uv2", GetUV2);
    VORNA_NAMED_METHOD("set_uv2", SetUV2);
    // The third and fourth coordinate sets have no property registered here; SetUVs with index 2
    // or 3 writes them.
    VORNA_NAMED_METHOD("SetUVs", SetUVList);
    VORNA_NAMED_METHOD("get_colors", GetColors);
    VORNA_NAMED_METHOD("set_colors", SetColors);
    VORNA_NAMED_METHOD("get_colors32", GetColors32);
    VORNA_NAMED_METHOD("set_colors32", SetColors32);
    // This name takes a Color32 list, whereas the set_colors property takes an array of float
    // colours.
    VORNA_NAMED_METHOD("SetColors", SetColors32List);
    VORNA_METHOD(HasChannel);
    VORNA_NAMED_METHOD("get_triangles", GetTriangles);
    VORNA_NAMED_METHOD("set_triangles", SetTriangles);
    // The sub-mesh forms carry the plain method names, and the whole-mesh forms are the
    // get_triangles and set_triangles properties.
    VORNA_NAMED_METHOD("GetTriangles", GetTrianglesOf);
    VORNA_NAMED_METHOD("SetTriangles", SetTrianglesOf);
    VORNA_NAMED_METHOD("SetTriangleList", SetTrianglesList);
    VORNA_METHOD(GetIndices);
    VORNA_METHOD(SetIndices);
    VORNA_NAMED_METHOD("get_bounds", GetBounds);
    VORNA_METHOD(RecalculateBounds);
    VORNA_METHOD(MarkDynamic);
    VORNA_METHOD(RecalculateNormals);
    VORNA_METHOD(Optimize);
    VORNA_METHOD(CombineMeshes);
    VORNA_METHOD(DefaultDimensionForChannel);
    VORNA_METHOD(UVIndexToChannel);
VORNA_CLASS_END

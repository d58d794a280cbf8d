/*
 * Concatenates placed meshes by counting first, then allocating, then filling. Merge sizes each
 * channel array once, runs one copy pass per channel and writes the indices last. The passes must
 * walk the inputs in the same order and skip the same ones: an input's vertices take the same
 * slots in each channel, and the index loop adds a base that matches those slots.
 */
#include "Game/World/Geometry/MeshMerger.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Mesh.h"

using VornaEngine::Color;
using VornaEngine::Matrix4x4;
using VornaEngine::Mesh;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
using Managed::Ref;

namespace
{
// The counting loops, the copy passes and the index loop all skip inputs by this one test; a loop
// with a different test would shift its offsets against the others.
bool MergerHasMesh(const MeshInstance& instance)
{
    return VornaEngine::Object::OperatorBool(instance.mesh.Get());
}

// Values copied unchanged, or through a transform; the source may be shorter than the count.
template<class T, class Transform>
void MergerCopy(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset, Transform transform)
{
    // A null source counts as length 0, so a channel the input lacks writes nothing.
    const int32_t length = source != nullptr ? source->GetLength() : 0;
    for (int32_t i = 0; i < length; ++i)
        destination->At<T>(offset + i) = transform(source->At<T>(i));
    // Advancing by the vertex count instead of the source length keeps the channels aligned: after
    // a 4-vertex input without colours, the next input's colours still start at slot 4.
    offset += vertexCount;
}

// The inverse transpose keeps a normal at right angles to its surface when the placement scales
// unevenly. With scale (2, 1, 1) the surface direction (1, -1, 0) becomes (2, -1, 0) and the
// normal (1, 1, 0) becomes (0.5, 1, 0): their dot product is still 0.
Matrix4x4 MergerNormalMatrix(const Matrix4x4& placement)
{
    return Matrix4x4::TransposeOf(Matrix4x4::InverseOf(placement));
}
}

void MeshMerger::CopyPoints(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset, const Matrix4x4& placement)
{
    MergerCopy<Vector3>(vertexCount, source, destination, offset, [&](const Vector3& p) { return Matrix4x4::TransformPointAffine(placement, p); });
}

void MeshMerger::CopyNormals(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset, const Matrix4x4& placement)
{
    const Matrix4x4 normalMatrix = MergerNormalMatrix(placement);
    MergerCopy<Vector3>(vertexCount, source, destination, offset,
                        [&](const Vector3& n) { return Vector3::NormalizeVector(Matrix4x4::TransformDirection3x3(normalMatrix, n)); });
}

void MeshMerger::CopyTangents(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset, const Matrix4x4& placement)
{
    const Matrix4x4 normalMatrix = MergerNormalMatrix(placement);
    MergerCopy<Vector4>(vertexCount, source, destination, offset, [&](const Vector4& t) {
        const Vector3 direction = Vector3::NormalizeVector(Matrix4x4::TransformDirection3x3(normalMatrix, Vector3{t.x, t.y, t.z}));
        // w is not part of the direction, so it passes through unchanged.
        return Vector4{direction.x, direction.y, direction.z, t.w};
    });
}

void MeshMerger::CopyUvs(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset)
{
    MergerCopy<Vector2>(vertexCount, source, destination, offset, [](const Vector2& uv) { return uv; });
}

void MeshMerger::CopyColors(int32_t vertexCount, System::Array* source, System::Array* destination, int32_t& offset)
{
    MergerCopy<Color>(vertexCount, source, destination, offset, [](const Color& color) { return color; });
}

Ref<Mesh> MeshMerger::Merge(System::Array* instances, bool strips)
{
    if (instances == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const int32_t count = instances->GetLength();
    auto instanceAt = [&](int32_t i) -> MeshInstance& { return instances->At<MeshInstance>(i); };

    // Counting pass.
    int32_t vertexCount = 0;
    int32_t triangleCount = 0;
    int32_t stripCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        MeshInstance& instance = instanceAt(i);
        if (!MergerHasMesh(instance))
            continue;
        // Vertices are counted before the strip checks, so the total stays complete when one of
        // those checks leaves the iteration early.
        vertexCount += instance.mesh->GetVertexCount();
        if (!strips)
            continue;
        const int32_t length = instance.mesh->GetIndices(instance.subMesh)->GetLength();
        if (length == 0)
        {
            strips = false;
            continue;
        }
        // The joint sizes here must mirror those in the writing loop below. Lengths 5 and 4 give 5
        // + 3 + 4 = 12; lengths 4 and 4 give 4 + 2 + 4 = 10.
        if (stripCount != 0)
            stripCount += (stripCount & 1) != 0 ? 3 : 2;
        stripCount += length;
    }
    // Only now is the form settled, since a later input can switch strips off, so the triangle
    // indices need a loop of their own.
    if (!strips)
        for (int32_t i = 0; i < count; ++i)
            if (MergerHasMesh(instanceAt(i)))
                triangleCount += instanceAt(i).mesh->GetIndices(instanceAt(i).subMesh)->GetLength();

    Ref<System::Array> positions = System::Array::NewOf<Vector3>(vertexCount);
    Ref<System::Array> normals = System::Array::NewOf<Vector3>(vertexCount);
    Ref<System::Array> tangents = System::Array::NewOf<Vector4>(vertexCount);
    Ref<System::Array> uvs = System::Array::NewOf<Vector2>(vertexCount);
    Ref<System::Array> uvs2 = System::Array::NewOf<Vector2>(vertexCount);
    Ref<System::Array> colors = System::Array::NewOf<Color>(vertexCount);
    Ref<System::Array> triangles = System::Array::NewOf<int32_t>(triangleCount);
    Ref<System::Array> strip = System::Array::NewOf<int32_t>(stripCount);

    // The six copy passes, each over every input from offset 0.
    auto pass = [&](auto copy) {
        int32_t offset = 0;
        for (int32_t i = 0; i < count; ++i)
            if (MergerHasMesh(instanceAt(i)))
                copy(instanceAt(i), offset);
    };
    pass([&](MeshInstance& in, int32_t& at) { CopyPoints(in.mesh->GetVertexCount(), in.mesh->GetVertices().Get(), positions.Get(), at, in.placement); });
    pass([&](MeshInstance& in, int32_t& at) { CopyNormals(in.mesh->GetVertexCount(), in.mesh->GetNormals().Get(), normals.Get(), at, in.placement); });
    pass([&](MeshInstance& in, int32_t& at) { CopyTangents(in.mesh->GetVertexCount(), in.mesh->GetTangents().Get(), tangents.Get(), at, in.placement); });
    pass([&](MeshInstance& in, int32_t& at) { CopyUvs(in.mesh->GetVertexCount(), in.mesh->GetUV().Get(), uvs.Get(), at); });
    pass([&](MeshInstance& in, int32_t& at) { CopyUvs(in.mesh->GetVertexCount(), in.mesh->GetUV2().Get(), uvs2.Get(), at); });
    pass([&](MeshInstance& in, int32_t& at) { CopyColors(in.mesh->GetVertexCount(), in.mesh->GetColors().Get(), colors.Get(), at); });

    int32_t triangleOffset = 0;
    int32_t stripOffset = 0;
    int32_t base = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        MeshInstance& instance = instanceAt(i);
        if (!MergerHasMesh(instance))
            continue;
        Ref<System::Array> indices = instance.mesh->GetIndices(instance.subMesh);
        const int32_t length = indices->GetLength();
        if (strips)
        {
            // Each length is above 0 here, or strips would be off, so index 0 of this piece exists
            // and a zero offset can only mean the first piece.
            if (stripOffset != 0)
            {
                // Repeating the last index and the coming first one yields only triangles with two
                // equal corners, which cover no area.
                const int32_t previous = strip->At<int32_t>(stripOffset - 1);
                const int32_t first = indices->At<int32_t>(0) + base;
                strip->At<int32_t>(stripOffset) = previous;
                strip->At<int32_t>(stripOffset + 1) = first;
                // A strip's winding alternates with position, so each piece has to begin at an
                // even slot. After 5 entries the joint fills slots 5 to 7 and the piece begins at
                // 8; after 4 it fills 4 and 5 and the piece begins at 6.
                if ((stripOffset & 1) != 0)
                {
                    strip->At<int32_t>(stripOffset + 2) = first;
                    stripOffset += 3;
                }
                else
                    stripOffset += 2;
            }
            for (int32_t k = 0; k < length; ++k)
                strip->At<int32_t>(stripOffset + k) = indices->At<int32_t>(k) + base;
            stripOffset += length;
        }
        else
        {
            for (int32_t k = 0; k < length; ++k)
                triangles->At<int32_t>(triangleOffset + k) = indices->At<int32_t>(k) + base;
            triangleOffset += length;
        }
        // Grows in step with the copy passes' offsets, so index 0 of the next input points at its
        // first copied vertex.
        base += instance.mesh->GetVertexCount();
    }

    // With no usable input the arrays are empty and the result is an empty mesh, not null.
    Ref<Mesh> merged = Mesh::Create();
    merged->SetName(System::String::New(GameNames::World::kMergedMesh).Get());
    merged->SetVertices(positions.Get());
    merged->SetNormals(normals.Get());
    merged->SetColors(colors.Get());
    merged->SetUV(uvs.Get());
    merged->SetUV2(uvs2.Get());
    merged->SetTangents(tangents.Get());
    if (strips)
        merged->SetIndices(strip.Get(), Mesh::kTopologyTriangleStrip, 0);
    else
        merged->SetTriangles(triangles.Get());
    return merged;
}

VORNA_VALUE_TYPE_BEGIN(MeshInstance, "", "MeshInstance", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(mesh).Public();
    VORNA_FIELD(subMesh).Public();
    VORNA_FIELD(placement).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MeshMerger, "", "MeshMerger", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Merge);
VORNA_CLASS_END

// The shape module's mesh codes: resolving the mesh (an asset, or what a mesh or skinned mesh
// renderer draws), the triangle table, the data retained around each update, and placement on
// the mesh's vertices, edges or triangles.
#include <algorithm>

#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleRendererHooks.h"

namespace
{
constexpr ColorRGBA32 kShapeMeshWhite(255, 255, 255, 255);

// The stored reference is typed only as Object, so the class is checked before the cast; null or
// another class gives null.
Mesh* AsMesh(Object* object)
{
    return object != nullptr && object->IsDerivedFromClassID(Mesh::kClassID) ? static_cast<Mesh*>(object) : nullptr;
}

// Context handed through a void pointer to RendererSubMeshColor. It lives on the stack of
// BuildTriangleTable, so it is valid only while the table is being built.
struct MaterialColorSource
{
    Object* renderer;
    const ParticleRendererHooks* hooks;
};

// Dereferences renderer and hooks unchecked: BuildTriangleTable installs this callback only when
// both are set.
ColorRGBA32 RendererSubMeshColor(const void* context, uint32_t subMesh)
{
    const MaterialColorSource& source = *static_cast<const MaterialColorSource*>(context);
    ColorRGBAf color;
    return source.hooks->shapeMaterialColor(*source.renderer, subMesh, color) ? ColorToRGBA32(color) : kShapeMeshWhite;
}

uint8_t MultiplyChannel(uint8_t particle, uint8_t mesh)
{
    // Adding 1 lets a shift replace the division by 255 and keeps the ends exact: mesh 255 leaves
    // the particle's value as it is, and mesh 0 gives 0. For 200 and 127 the result is 200 * 128
    // >> 8 = 100.
    return uint8_t((uint32_t(particle) * (uint32_t(mesh) + 1u)) >> 8);
}
} // namespace

ShapeMeshState::~ShapeMeshState()
{
    // The node is a member of this object, so it must leave the mesh's user list before its memory
    // goes. The data and skin are still held here only if ReleaseMeshData did not run after the
    // last acquire.
    link.RemoveFromList();
    if (retained != nullptr)
        retained->Release();
    if (skin != nullptr)
        FreeSkinMeshInfo(skin);
}

bool ShapeModule::IsMeshShape() const
{
    return m_Type == kParticleShapeMesh || m_Type == kParticleShapeMeshRenderer || m_Type == kParticleShapeSkinnedMeshRenderer;
}

Object* ShapeModule::ResolveRenderer() const
{
    if (m_Type == kParticleShapeMeshRenderer)
        return m_MeshRenderer.Get();
    if (m_Type == kParticleShapeSkinnedMeshRenderer)
        return m_SkinnedMeshRenderer.Get();
    return nullptr;
}

// Null when the module is disabled, the code is not a renderer code, the reference does not
// resolve or no hooks are installed.
Transform* ShapeModule::GetRendererTransform() const
{
    const ParticleRendererHooks* hooks = GetParticleRendererHooks();
    Object* renderer = m_Enabled ? ResolveRenderer() : nullptr;
    return renderer != nullptr && hooks != nullptr ? hooks->shapeRendererTransform(*renderer, m_Type) : nullptr;
}

void ShapeModule::ResolveMesh(Object& owner)
{
    ShapeMeshState& state = m_MeshState;
    // Clearing first means that a failed lookup leaves no mesh and a point-sized box rather than
    // the previous result.
    state.mesh = nullptr;
    state.bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    if (m_Type == kParticleShapeMeshRenderer || m_Type == kParticleShapeSkinnedMeshRenderer)
    {
        const ParticleRendererHooks* hooks = GetParticleRendererHooks();
        Object* renderer = ResolveRenderer();
        AABB bounds;
        if (renderer != nullptr && hooks != nullptr)
            if (Mesh* mesh = hooks->shapeRendererMesh(*renderer, m_Type, bounds))
            {
                state.mesh = mesh;
                state.bounds = bounds;
            }
    }
    else if (Mesh* mesh = AsMesh(m_Mesh.Get()))
    {
        state.mesh = mesh;
        state.bounds = mesh->GetLocalAABB();
    }
    if (state.mesh != nullptr)
    {
        // The link is a single list node, so it has to leave the old mesh's list before joining
        // another; this also makes repeated calls for the same mesh work.
        state.link.RemoveFromList();
        state.link.owner = &owner;
        state.mesh->AddUser(state.link);
        // A mesh without submeshes still gives 0, which keeps the clamp range valid. With three
        // submeshes, an index of 7 becomes 2 and -1 becomes 0. The stored setting itself is
        // changed.
        const int32_t last = std::max<int32_t>(int32_t(state.mesh->GetSubMeshCount()) - 1, 0);
        m_MeshMaterialIndex = std::clamp(m_MeshMaterialIndex, 0, last);
    }
    // Comes after the clamp because the table uses the material index. It also runs without a
    // mesh, to empty the old table.
    BuildTriangleTable();
}

void ShapeModule::BuildTriangleTable()
{
    ShapeMeshState& state = m_MeshState;
    state.triangles.clear();
    state.totalArea = 0.0f;
    if (state.mesh == nullptr)
        return;
    ShapeTriangleSource source;
    source.onlySubMesh = m_UseMeshMaterialIndex ? m_MeshMaterialIndex : -1;
    const ParticleRendererHooks* hooks = GetParticleRendererHooks();
    MaterialColorSource colors{ResolveRenderer(), hooks};
    // Material colours need a renderer, so a plain mesh shape builds its table without this
    // callback.
    if (m_UseMeshColors && colors.renderer != nullptr && hooks != nullptr)
    {
        source.subMeshColor = &RendererSubMeshColor;
        source.context = &colors;
    }
    if (!BuildMeshTriangleTable(*state.mesh, source, state.triangles, state.totalArea))
    {
        // Dropping the mesh along with the table makes PlaceOnMesh do nothing and lets the next
        // AcquireMeshData try to resolve again.
        state.mesh = nullptr;
        state.triangles.clear();
        state.totalArea = 0.0f;
    }
}

void ShapeModule::AcquireMeshData(Object& owner, const Matrix4x4f& worldToLocal)
{
    ShapeMeshState& state = m_MeshState;
    // Data still retained means an acquire without its release; returning here keeps it to one
    // reference, matching the single Release in ReleaseMeshData.
    if (!IsMeshShape() || state.retained != nullptr)
        return;
    Object* renderer = ResolveRenderer();
    // A renderer that no longer resolves must not leave its old mesh in use. Clearing the mesh
    // sends control through ResolveMesh below, which finds nothing and empties the triangle table.
    if (m_Type != kParticleShapeMesh && renderer == nullptr)
    {
        state.mesh = nullptr;
        state.bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }
    // Resolving only when no mesh is known avoids rebuilding the table on every update. After a
    // change, ForgetMesh is what forces this path.
    if (state.mesh == nullptr)
        ResolveMesh(owner);
    // Has to follow the resolve, which may set, replace or drop the mesh.
    if (state.mesh != nullptr)
        state.retained = state.mesh->RetainSharedMeshData();
    const ParticleRendererHooks* hooks = GetParticleRendererHooks();
    if (m_Type == kParticleShapeSkinnedMeshRenderer && renderer != nullptr && hooks != nullptr)
        state.skin = hooks->shapeSkinnedVertices(*renderer, worldToLocal);
}

void ShapeModule::ReleaseMeshData()
{
    ShapeMeshState& state = m_MeshState;
    if (state.retained != nullptr)
        state.retained->Release();
    // Nulling the pointer reopens the guard in AcquireMeshData and makes a second release
    // harmless.
    state.retained = nullptr;
    if (state.skin != nullptr)
        FreeSkinMeshInfo(state.skin);
    state.skin = nullptr;
}

// Describes the retained vertex data as channels once, then for each new particle draws a sample,
// passes it to PlaceParticle and tints the particle's colour.
void ShapeModule::PlaceOnMesh(const PlaybackState& playback, ParticleArrays& particles, const Matrix4x4f& emission, size_t first,
                              bool setRotationAxis)
{
    const ShapeMeshState& state = m_MeshState;
    if (state.mesh == nullptr || state.retained == nullptr || state.triangles.empty())
        return;
    const VertexData& vertices = state.retained->m_VertexData;
    ShapeMeshChannels channels;
    channels.vertexCount = vertices.GetVertexCount();
    const ChannelInfo& positionInfo = vertices.GetChannel(kVertexChannelPosition);
    // Positions are read as three 32-bit floats, so any other layout places nothing.
    if (positionInfo.dimension < 3 || positionInfo.format != kFormatFloat32)
        return;
    static const float kNoNormal[3] = {0.0f, 0.0f, 0.0f};
    channels.position = {vertices.GetChannelPointer(kVertexChannelPosition), vertices.GetChannelStride(kVertexChannelPosition)};
    const ChannelInfo& normalInfo = vertices.GetChannel(kVertexChannelNormal);
    // A stride of 0 makes every vertex index read the same element, so the samplers need no
    // special case for missing normals. The colour channel below uses the same device with white.
    channels.normal = normalInfo.dimension >= 3 && normalInfo.format == kFormatFloat32
                          ? ShapeMeshChannel{vertices.GetChannelPointer(kVertexChannelNormal), vertices.GetChannelStride(kVertexChannelNormal)}
                          : ShapeMeshChannel{reinterpret_cast<const uint8_t*>(kNoNormal), 0};
    const ChannelInfo& colorInfo = vertices.GetChannel(kVertexChannelColor);
    channels.color = m_UseMeshColors && colorInfo.dimension == 4 && colorInfo.format == kFormatUNorm8
                         ? ShapeMeshChannel{vertices.GetChannelPointer(kVertexChannelColor), vertices.GetChannelStride(kVertexChannelColor)}
                         : ShapeMeshChannel{reinterpret_cast<const uint8_t*>(&kShapeMeshWhite), 0};
    const uint32_t count = uint32_t(state.triangles.size());
    const size_t end = particles.GetParticleCount();
    for (size_t i = first; i < end; ++i)
    {
        // Mode 0 samples vertices. The other modes go through the triangle table with its total
        // area, and the flag is true for mode 1 alone.
        const ShapeMeshSample sample =
            m_PlacementMode == 0
                ? SampleMeshVertex(channels, state.triangles.data(), count, m_MeshNormalOffset, m_Random, state.skin)
                : SampleMeshTriangle(channels, state.triangles.data(), count, state.totalArea, m_MeshNormalOffset, m_Random,
                                     m_PlacementMode == 1, state.skin);
        PlaceParticle(playback, particles, emission, i, sample.position, sample.normal, m_RandomDirection, setRotationAxis);
        ColorRGBA32& color = particles.color[i];
        // Multiplies into the colour the particle already has, so it must run once per particle: a
        // second pass with mesh 127 would take 200 to 100 and then to 50.
        color = ColorRGBA32(MultiplyChannel(color.r, sample.color.r), MultiplyChannel(color.g, sample.color.g),
                            MultiplyChannel(color.b, sample.color.b), MultiplyChannel(color.a, sample.color.a));
    }
}

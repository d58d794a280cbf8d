// The renderer component (ClassID 199) that makes the particle system on its game object
// visible: its stored render-mode settings, a cache of up to four single-sub-mesh meshes, the
// system's world bounds, and per camera the geometry its jobs wrote into the dynamic buffer and
// the render node that draws it.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/ParticleSystem/Renderer/MeshParticleSetup.h"
#include "Runtime/ParticleSystem/Renderer/ParticleRenderParams.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Mesh;
class ParticleArrays;
class ParticleSystem;
class RenderNodeQueue;
struct MessageData;
struct VertexInputBindings;

// What a camera's jobs left for one renderer: where its geometry is and for which view.
struct ParticleGeometryState
{
    DynamicVBOChunkHandle chunk;
    uint32_t vertexByteOffset = 0;
    uint32_t indexByteOffset = 0;
    uint32_t particleCount = 0;
    Matrix4x4f simulationToWorld;
    // Mesh particles: the job's set-up (its mesh data references belong to the job).
    MeshParticleSetup meshSetup;
    // The cache key.
    Matrix4x4f worldToCamera;
    Matrix4x4f worldToClip;
    uint32_t cullingMask = 0;
};

// The node's data, in the render-node queue's pages.
struct ParticleNodeData
{
    Matrix4x4f cameraToWorld;
    DynamicVBOChunkHandle chunk;
    uint32_t vertexByteOffset;
    uint32_t indexByteOffset;
    uint32_t particleCount;
    Matrix4x4f simulationToWorld;
    MeshParticleSetup meshSetup;
    Matrix4x4f worldToCamera;
    Matrix4x4f worldToClip;
    uint32_t cullingMask;
    uint16_t renderMode;
};

class ParticleSystemRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleSystemRenderer, Renderer, 199)
public:
    static constexpr uint32_t kPivotMetaFlag = 0x200000;
    static constexpr int32_t kMaxMeshes = 4;

    ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystemRenderer() override;

    static void InitializeParticleRendererClass();
    static void CleanupParticleRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void SmartReset() override;
    void CleanupBeforeDestroy() override;
    void RefreshLocalBounds() override;
    void RefreshTransformData() override;
    void SyncSceneMembership() override;
    // After the base: the game object's particle system catches up on the time it was culled.
    void SendBecameVisible() override;
    // After the base: the game object's particle system may stop updating while unseen.
    void SendBecameInvisible() override;
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;

    // The system's world bounds; lists the renderer for the next scene sync.
    void SetBounds(const Vector3f& center, const Vector3f& extents);
    AABB GetWorldAABB() const { return AABB(m_BoundsCenter, m_BoundsExtents); }
    float GetSortingFudge() const { return m_SortingFudge; }

    // Caches the meshes of m_Mesh … m_Mesh3 that have exactly one sub-mesh, packed to the front,
    // with triangle lists of strip sub-meshes and a place in each mesh's user list.
    void UpdateCachedMeshes();
    // Handler of "OnDidModifyMeshDelete" (the data is the mesh).
    void OnMeshDeleted(MessageData& data);
    Mesh* GetCachedMesh(int32_t index) const { return m_CachedMeshes[index]; }
    const dynamic_array<uint16_t>& GetConvertedIndices(int32_t index) const { return m_ConvertedIndices[index]; }
    float GetLargestMeshExtent() const { return m_LargestMeshExtent; }
    void SetMesh(int32_t index, int32_t meshInstanceID);

    // The settings as the job copies them.
    ParticleRendererSettings GetSettings() const;
    void SetRenderMode(uint16_t mode) { m_RenderMode = mode; }
    uint16_t GetRenderMode() const { return m_RenderMode; }
    void SetSortMode(uint16_t mode) { m_SortMode = mode; }
    void SetRenderAlignment(int32_t alignment) { m_RenderAlignment = alignment; }
    void SetPivot(const Vector3f& pivot) { m_Pivot = pivot; }
    void SetParticleSizeLimits(float minSize, float maxSize)
    {
        m_MinParticleSize = minSize;
        m_MaxParticleSize = maxSize;
    }
    void SetStretch(float cameraVelocityScale, float velocityScale, float lengthScale)
    {
        m_CameraVelocityScale = cameraVelocityScale;
        m_VelocityScale = velocityScale;
        m_LengthScale = lengthScale;
    }
    void SetNormalDirection(float value) { m_NormalDirection = value; }
    float GetMinParticleSize() const { return m_MinParticleSize; }
    float GetMaxParticleSize() const { return m_MaxParticleSize; }
    float GetNormalDirection() const { return m_NormalDirection; }
    const Vector3f& GetPivot() const { return m_Pivot; }
    const ParticleGeometryState& GetGeometryState() const { return m_Geometry; }

    // The main-thread half of the job's parameters for this camera.
    void FillRenderParams(ParticleSystem& system, const Camera& camera, const Matrix4x4f& worldToCamera, ParticleRenderParams& params,
                          float farWidth) const;

    // The visible-renderer callback of renderer type 7: completes the particle updates (without
    // the GPU fence) and schedules the camera's geometry jobs.
    static void PrepareVisible(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera);
    static void PrepareGeometryJobs(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera);
    // The node draws: mesh nodes one by one, a record per chunk with the node's matrix; then the
    // billboard nodes of the list (indices into nodes) in one call, with the pass's input
    // bindings; records of at most 16384 particles each.
    static void DrawNodes(const RenderNode* nodes, const uint32_t* nodeIndices, int32_t count, const VertexInputBindings& pass);
    // The node callbacks the render loop calls with the applied pass.
    static void DrawQueuedNodes(const RenderNodeQueue& queue, const uint32_t* nodeIndices, const int32_t* subMeshes, int32_t count,
                                const VertexInputBindings& pass);
    static void DrawQueuedNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh);

private:
    ParticleSystem* GetParticleSystem() const;
    static void DrawMeshNode(GfxDevice& device, const ParticleNodeData& data, const VertexInputBindings& pass);

    uint16_t m_RenderMode = kParticleRenderBillboard;
    uint16_t m_SortMode = 0;
    float m_MinParticleSize = 0.0f;
    float m_MaxParticleSize = 0.5f;
    float m_CameraVelocityScale = 0.0f;
    float m_VelocityScale = 0.0f;
    float m_LengthScale = 2.0f;
    float m_SortingFudge = 0.0f;
    float m_NormalDirection = 1.0f;
    int32_t m_RenderAlignment = kParticleAlignView;
    Vector3f m_Pivot = Vector3f(0.0f, 0.0f, 0.0f);
    float m_LargestMeshExtent = 0.0f;
    Mesh* m_CachedMeshes[kMaxMeshes] = {};
    ListNode<Object> m_MeshUserNodes[kMaxMeshes] = {ListNode<Object>(this), ListNode<Object>(this), ListNode<Object>(this),
                                                    ListNode<Object>(this)};
    dynamic_array<uint16_t> m_ConvertedIndices[kMaxMeshes];
    PPtr<Mesh> m_Meshes[kMaxMeshes];
    Vector3f m_BoundsCenter = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_BoundsExtents = Vector3f(0.0f, 0.0f, 0.0f);
    ParticleGeometryState m_Geometry;
};

// The legacy particle renderer (ClassID 26): draws the particles of the ParticleEmitter on its
// game object as quads. It keeps the quad settings and the texture-sheet rectangles, gives the
// renderer scene a box around the emitter's particles, and snapshots them into each render node;
// the quads are built when the node draws.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleEmitter;
class RenderNodeQueue;
struct VertexInputBindings;

class ParticleRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(ParticleRenderer, Renderer, 26)
public:
    static constexpr int32_t kSerializedVersion = 2;

    ParticleRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleRenderer() override;

    static void InitializeParticleRendererClass();
    static void CleanupParticleRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void RefreshTransformData() override;
    void SyncSceneMembership() override;
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;

    // The sheet's rectangles from the tile counts (none for a 1 × 1 sheet).
    void BuildUVRects();
    const dynamic_array<ParticleUVRect>& GetUVRects() const { return m_UVRects; }

    // The draw callback and the clean-up callback of the nodes this renderer writes.
    static void DrawParticleNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh);
    static void DrawParticleNodeAt(const RenderNode& node, const VertexInputBindings& pass);
    static void ReleaseParticleNodeData(RenderNode* nodes, uint32_t nodeIndex);

    int32_t m_StretchParticles = kParticleQuadFaceCamera;
    float m_LengthScale = 2.0f;
    float m_VelocityScale = 0.0f;
    float m_MaxParticleSize = 0.25f;
    int32_t m_XTile = 1;
    int32_t m_YTile = 1;
    float m_Cycles = 1.0f;
    float m_CameraVelocityScale = 0.0f;

private:
    ParticleEmitter* GetEmitter() const;
    // Grows the box by the tail of every moving particle, as StretchBehind draws it.
    void ExtendBoundsForStretch(const ParticleEmitter& emitter, Vector3f& boundsMin, Vector3f& boundsMax) const;
    // The record the node's draw reads, with the current camera's data.
    void FillRenderData(LegacyParticleRenderData& data, const ParticleEmitter& emitter) const;

    dynamic_array<ParticleUVRect> m_UVRects;
};

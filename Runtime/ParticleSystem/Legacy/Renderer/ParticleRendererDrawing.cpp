// The draw of a legacy particle node: the node's snapshot built into quads straight in the
// device's dynamic buffer, drawn in world space.
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/ParticleSystem/Legacy/Renderer/ParticleRenderer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace legacyparticledrawing
{
// Position, normal, colour and the first texture coordinate: the 36-byte particle vertex.
constexpr uint32_t kLegacyParticleChannelMask = 15;
StaticVertexFormat s_LegacyParticleVertexFormat(kLegacyParticleChannelMask);
} // namespace legacyparticledrawing

void ParticleRenderer::DrawParticleNode(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t)
{
    DrawParticleNodeAt(queue.GetNode(nodeIndex), pass);
}

void ParticleRenderer::DrawParticleNodeAt(const RenderNode& node, const VertexInputBindings& pass)
{
    const auto* data = static_cast<const LegacyParticleRenderData*>(node.rendererData);
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    VertexFormat* format = legacyparticledrawing::s_LegacyParticleVertexFormat.GetVertexFormat();
    if (data == nullptr || device == nullptr || format == nullptr || data->particleCount <= 0 || data->particles == nullptr)
        return;
    DynamicVBO& vbo = device->GetDynamicVBO();
    const uint32_t vertexCount = 4 * uint32_t(data->particleCount);
    DynamicVBOChunkHandle chunk;
    if (!vbo.GetChunk(sizeof(LegacyParticleVertex), vertexCount, 0, kPrimitiveQuads, &chunk))
        return;
    BuildParticleQuads(static_cast<LegacyParticleVertex*>(chunk.vertexPointer), *data);
    vbo.ReleaseChunk(chunk, vertexCount, 0);
    // The corners are in world space already.
    device->SetWorldMatrixWithTransformType(Matrix4x4f::identity, 0);
    if (node.customProperties != nullptr)
        device->ApplyPropertySheetShared(*node.customProperties);
    vbo.DrawChunk(chunk, pass, format->GetChannelMask(), format->LookupVertexDeclaration(pass.channelMask), nullptr, 0);
}

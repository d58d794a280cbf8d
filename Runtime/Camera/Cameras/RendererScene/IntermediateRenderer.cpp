/*
 * Sets up an immediate draw's render data once and manages the property sheet it can carry.
 * Initialize writes the flags, matrix, transform type and bounds, then marks the renderer visible;
 * the destructor reverses the visibility and gives up the renderer's own sheet reference.
 * SetPropertyBlock can run repeatedly, and replaces a shared sheet instead of editing it under its
 * other holders.
 */
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRenderer.h"

#include <cmath>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/TransformHierarchy.h"

namespace intermediaterenderer
{
// The scale classification of the matrix: its axis lengths, the first one negative when the
// matrix mirrors.
uint32_t TransformTypeOfMatrix(const Matrix4x4f& m)
{
    const Vector3f x(m.Get(0, 0), m.Get(1, 0), m.Get(2, 0));
    const Vector3f y(m.Get(0, 1), m.Get(1, 1), m.Get(2, 1));
    const Vector3f z(m.Get(0, 2), m.Get(1, 2), m.Get(2, 2));
    // A negative determinant means an odd number of mirrored axes, and the sign goes on x
    // whichever axis was mirrored. Scales (2, -3, 4) give a determinant of -24 and are classified
    // as (-2, 3, 4).
    const float determinant = Dot(Cross(x, y), z);
    const float length = Magnitude(x);
    return ComputeTransformType(Vector3f(determinant < 0.0f ? -length : length, Magnitude(y), Magnitude(z)));
}
}

IntermediateRenderer::IntermediateRenderer() : BaseRenderer(kRendererTypeIntermediate) {}

IntermediateRenderer::~IntermediateRenderer()
{
    RendererBecameInvisible();
    if (m_OwnProperties != nullptr)
        m_OwnProperties->Release(kMemShader);
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t materialID, int32_t layer,
                                      uint32_t shadowCastingMode, bool receiveShadows)
{
    m_Material = materialID;
    // An out-of-range layer, negative ones included, becomes 0, which keeps the shift in
    // GetLayerMask below 32.
    m_Layer = layer >= 0 && layer <= 31 ? uint32_t(layer) : 0u;
    uint32_t flags = m_RenderData.GetFlags() &
                     ~uint32_t(kRendererShadowCastingMask | kRendererReceiveShadows | kRendererPerTypeBit | kRendererMotionVectors);
    flags |= (shadowCastingMode & 3u) << kRendererShadowCastingShift;
    if (receiveShadows)
        flags |= kRendererReceiveShadows;
    m_RenderData.SetFlags(flags);
    m_RenderData.localToWorld = matrix;
    m_RenderData.transformType = intermediaterenderer::TransformTypeOfMatrix(matrix);
    m_RenderData.localAABB = localBounds;
    m_RenderData.worldAABB = TransformAABB(localBounds, matrix);
    RendererBecameVisible();
    m_TransformDirty = 0;
    m_BoundsDirty = 0;
}

void IntermediateRenderer::SetPropertyBlock(const ShaderPropertySheet& block)
{
    // Equal hashes count as equal contents, so the copy is skipped.
    if (m_OwnProperties != nullptr && m_OwnProperties->GetHash() == block.GetHash())
        return;
    if (m_OwnProperties == nullptr)
        m_OwnProperties = VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemRenderer);
    else if (m_OwnProperties->GetRefCount() > 1)
    {
        // Other holders keep reading the old values, because the new ones go into a private copy.
        ShaderPropertySheet* unique = VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemRenderer, *m_OwnProperties);
        m_OwnProperties->Release(kMemShader);
        m_OwnProperties = unique;
    }
    m_OwnProperties->CopyFrom(block);
    SetCustomProperties(m_OwnProperties);
}

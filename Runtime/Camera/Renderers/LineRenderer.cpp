/*
 * Holds the state of a line, its positions, widths, colours and space, and keeps bounds and scene
 * visibility in step with it. Code that changes positions goes through GetUniquePoints, because
 * geometry jobs may still be reading the shared list. A line takes part in the scene with at least
 * two positions. The class set-up registers the callback that builds strips for a camera, and the
 * clean-up takes it out again.
 */
#include "Runtime/Camera/Renderers/LineRenderer.h"

#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace linerenderer
{
IMPLEMENT_OBJECT_SERIALIZE(LineRenderer, s_LineRendererTransfer);

constexpr uint32_t kLineFieldMetaFlags = 0x800;
} // namespace linerenderer

IMPLEMENT_OBJECT_CLASS(LineRenderer, &LineRenderer::InitializeLineRendererClass, nullptr, &LineRenderer::CleanupLineRendererClass)

void LineRenderer::InitializeLineRendererClass()
{
    // The older "m_WorldSpace" reads into m_UseWorldSpace through the converting reader's table.
    RegisterObjectTransferFunctions(kClassID, &linerenderer::s_LineRendererTransfer);
    GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeLine].Register(&LineRenderer::PrepareGeometryForCamera);
}

void LineRenderer::CleanupLineRendererClass()
{
    GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeLine].Unregister(&LineRenderer::PrepareGeometryForCamera);
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

// The point list is created here and released in the destructor, so m_Points is non-null for the
// renderer's whole life.
LineRenderer::LineRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeLine), m_Points(LinePoints::Create(label))
{
    // No positions yet: out of the scene. Lines use no light or reflection probes.
    SetHasContent(false);
    m_RenderData.SetFlags(m_RenderData.GetFlags() & ~uint32_t(kRendererReflectionProbeUsageMask | kRendererLightProbeUsageMask));
}

LineRenderer::~LineRenderer()
{
    // Drops just the renderer's own reference; a job still building the strip holds another and
    // keeps the list alive.
    m_Points->Release();
}

template<class TransferFunction>
void LineRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Reading overwrites the positions, so it needs a list no job is using. Writing leaves them
    // alone and can use the shared list without a copy.
    LinePoints& points = transfer.IsReading() ? GetUniquePoints() : *m_Points;
    transfer.Transfer(points.GetPoints(), "m_Positions", linerenderer::kLineFieldMetaFlags);
    transfer.Transfer(m_Parameters, "m_Parameters", linerenderer::kLineFieldMetaFlags);
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
}

template void LineRenderer::Transfer(BinaryWriteTransfer&);
template void LineRenderer::Transfer(BinaryReadTransfer&);
template void LineRenderer::Transfer(ReferenceRemapTransfer&);
template void LineRenderer::Transfer(TypeTreeBuildTransfer&);
template void LineRenderer::Transfer(SwappedBinaryReadTransfer&);
template void LineRenderer::Transfer(ConvertingReadTransfer&);

LinePoints& LineRenderer::GetUniquePoints()
{
    // MakeUnique may give up the old list and return a copy, so the result has to be stored back.
    // A reference to the points obtained earlier may then belong to the old list.
    m_Points = m_Points->MakeUnique();
    return *m_Points;
}

void LineRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // The count may have changed with the loaded data, so visibility is worked out again: one
    // position hides the line, two show it.
    SetVisibleInScene(GetPositionCount() > 1);
    if ((mode & 1) == 0)
        SetDirty();
}

void LineRenderer::Reset()
{
    Renderer::Reset();
    m_UseWorldSpace = true;
    dynamic_array<Vector3f>& positions = GetUniquePoints().GetPoints();
    positions.clear();
    positions.push_back(Vector3f(0.0f, 0.0f, 0.0f));
    positions.push_back(Vector3f(0.0f, 0.0f, 1.0f));
    m_Parameters.m_StartColor = ColorRGBA32(255, 255, 255, 255);
    m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    SetVisibleInScene(true);
}

AABB LineRenderer::GetPositionBounds() const
{
    MinMaxAABB box;
    for (const Vector3f& position : m_Points->GetPoints())
        box.Encapsulate(position);
    // With no positions the box has taken in nothing, so a zero box is returned instead of
    // converting it.
    return GetPositionCount() != 0 ? box.ToAABB() : AABB::zero;
}

void LineRenderer::RefreshTransformData()
{
    Renderer::RefreshTransformData();
    const AABB box = GetPositionBounds();
    if (m_UseWorldSpace)
    {
        Matrix4x4f worldToLocal;
        // A matrix without an inverse, such as one with a zero scale, falls back to identity, and
        // the local box then comes from the world box unchanged.
        if (!m_RenderData.localToWorld.Invert(worldToLocal))
            worldToLocal = Matrix4x4f::identity;
        m_RenderData.worldAABB = box;
        m_RenderData.localAABB = TransformAABB(box, worldToLocal);
    }
    else
    {
        m_RenderData.localAABB = box;
        m_RenderData.worldAABB = TransformAABB(box, m_RenderData.localToWorld);
    }
}

void LineRenderer::SyncSceneMembership()
{
    Renderer::SyncSceneMembership();
    if (m_BoundsDirty != 0)
        SetDirty();
}

void LineRenderer::SetPosition(int32_t index, const Vector3f& position)
{
    // The list is made unique before the index is checked, so even a rejected index can cause a
    // copy.
    dynamic_array<Vector3f>& positions = GetUniquePoints().GetPoints();
    SetInUpdateList(true);
    if (index >= 0 && size_t(index) < positions.size())
        positions[size_t(index)] = position;
    else
        ErrorStringObject("LineRenderer.SetPosition index out of bounds!", GetInstanceID());
    SetDirty();
}

void LineRenderer::SetPositions(const Vector3f* positions, size_t count)
{
    GetUniquePoints().GetPoints().assign(positions, positions + count);
    SetVisibleInScene(count > 1);
    SetDirty();
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    SetDirty();
}

void LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end)
{
    m_Parameters.m_StartColor = ColorToRGBA32(start);
    m_Parameters.m_EndColor = ColorToRGBA32(end);
}

void LineRenderer::SetUseWorldSpace(bool worldSpace)
{
    // The stored positions are not converted: the same numbers are read in the other space from
    // now on, so the line may move and its bounds must be refreshed.
    m_UseWorldSpace = worldSpace;
    SetDirty();
}

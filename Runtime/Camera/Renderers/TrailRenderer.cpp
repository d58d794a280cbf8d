/*
 * Records an object's world positions in a ring of timed points and ages them out, once per
 * update. A transform change only raises m_PointCheck; SyncSceneMembership then drops old points,
 * adds a new one if the object moved far enough, and decides on autodestruct, in that order. New
 * points go in after m_Newest and old ones leave at m_Oldest, so the live points stay in time
 * order. Geometry jobs may hold the same list, so writes go through GetUniquePoints.
 */
#include "Runtime/Camera/Renderers/TrailRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameObjectUtility/DestroyObjectDelayed.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace trailrenderer
{
IMPLEMENT_OBJECT_SERIALIZE(TrailRenderer, s_TrailRendererTransfer);

constexpr uint32_t kTrailFieldMetaFlags = 0x800;
const char* const kColorKeyNames[kLineColorKeyCount] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
// A full ring is rebuilt through a copy on the stack up to this many points.
constexpr int32_t kStackRebuildPoints = 124;

void SetDefaultKeys(TrailColorKeys& colors)
{
    for (ColorRGBA32& key : colors.keys)
        key = ColorRGBA32(255, 255, 255, 255);
    colors.keys[kLineColorKeyCount - 1].a = 0;
}

float CurrentTime()
{
    const auto* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? float(time->GetCurTime()) : 0.0f;
}
} // namespace trailrenderer

template<class TransferFunction>
void TrailColorKeys::Transfer(TransferFunction& transfer)
{
    for (int32_t i = 0; i < int32_t(kLineColorKeyCount); ++i)
        transfer.Transfer(keys[i], trailrenderer::kColorKeyNames[i]);
}

IMPLEMENT_OBJECT_CLASS(TrailRenderer, &TrailRenderer::InitializeTrailRendererClass, nullptr, &TrailRenderer::CleanupTrailRendererClass)

void TrailRenderer::InitializeTrailRendererClass()
{
    RegisterObjectTransferFunctions(kClassID, &trailrenderer::s_TrailRendererTransfer);
    RegisterMessageHandler(kClassID, kOnTransformChanged, &MessageThunkNoData<TrailRenderer, &TrailRenderer::OnTrailTransformChanged>,
                           kMessageParamInt);
    GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeTrail].Register(&TrailRenderer::PrepareGeometryForCamera);
}

void TrailRenderer::CleanupTrailRendererClass()
{
    GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeTrail].Unregister(&TrailRenderer::PrepareGeometryForCamera);
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

TrailRenderer::TrailRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeTrail), m_Points(TrailPoints::Create(label))
{
    trailrenderer::SetDefaultKeys(m_Colors);
    // Trails use no light or reflection probes.
    m_RenderData.SetFlags(m_RenderData.GetFlags() & ~uint32_t(kRendererReflectionProbeUsageMask | kRendererLightProbeUsageMask));
}

TrailRenderer::~TrailRenderer()
{
    m_Points->Release();
}

template<class TransferFunction>
void TrailRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Time, "m_Time", trailrenderer::kTrailFieldMetaFlags);
    transfer.Transfer(m_StartWidth, "m_StartWidth", trailrenderer::kTrailFieldMetaFlags);
    transfer.Transfer(m_EndWidth, "m_EndWidth", trailrenderer::kTrailFieldMetaFlags);
    transfer.Transfer(m_Colors, "m_Colors", trailrenderer::kTrailFieldMetaFlags);
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    // With autodestruct off the mark is dropped, so the trail must reach two live points again
    // before a later autodestruct can fire.
    if (transfer.IsReading() && !m_Autodestruct)
        m_HasShownPoints = 0;
}

// The template's body is in this file, so a transfer kind used elsewhere needs its instantiation
// here to link.
template void TrailRenderer::Transfer(BinaryWriteTransfer&);
template void TrailRenderer::Transfer(BinaryReadTransfer&);
template void TrailRenderer::Transfer(ReferenceRemapTransfer&);
template void TrailRenderer::Transfer(TypeTreeBuildTransfer&);
template void TrailRenderer::Transfer(SwappedBinaryReadTransfer&);
template void TrailRenderer::Transfer(ConvertingReadTransfer&);

TrailPoints& TrailRenderer::GetUniquePoints()
{
    // The member is reassigned because MakeUnique can hand back another list; a reference taken
    // from the old one before this call must not be used for writing.
    m_Points = m_Points->MakeUnique();
    return *m_Points;
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    m_Time = 5.0f;
    trailrenderer::SetDefaultKeys(m_Colors);
    m_MinVertexDistance = 0.1f;
    GetUniquePoints().GetPoints().clear();
    m_Newest = m_Oldest = m_LiveCount = 0;
    m_PointCheck = 1;
}

void TrailRenderer::OnTrailTransformChanged()
{
    OnTransformChanged();
    m_PointCheck = 1;
}

const TrailPoint& TrailRenderer::GetLivePoint(int32_t k) const
{
    const dynamic_array<TrailPoint>& points = m_Points->GetPoints();
    // In a list of 5 with m_Oldest 3, k = 0, 1, 2 reads slots 3, 4, 0. The list must not be empty,
    // and k must be below m_LiveCount.
    return points[size_t((m_Oldest + k) % int32_t(points.size()))];
}

void TrailRenderer::AgePoints(float now)
{
    const dynamic_array<TrailPoint>& points = m_Points->GetPoints();
    // Stops at the first point still young enough, which is enough because the points are in time
    // order. With m_Time 5 and now 12, a point stamped 6 goes and one stamped 7 stays. Slots are
    // not erased, only passed over; once the ring is empty, m_Oldest is the slot after m_Newest,
    // just where AddPoint writes next.
    while (m_LiveCount > 0 && now > points[size_t(m_Oldest)].time + m_Time)
    {
        m_Oldest = m_Oldest + 1 < int32_t(points.size()) ? m_Oldest + 1 : 0;
        --m_LiveCount;
    }
}

void TrailRenderer::AddPoint(const Vector3f& position, float now)
{
    dynamic_array<TrailPoint>& points = GetUniquePoints().GetPoints();
    const int32_t size = int32_t(points.size());
    // An empty list also comes this way, as 0 equals 0; the copy loop then does not run, so there
    // is no modulo by zero. For a full ring of 4 with m_Oldest 2, slots 2, 3, 0, 1 move to 0 to 3
    // and the new point takes slot 4.
    if (m_LiveCount == size)
    {
        // A full ring grows by one: its points are laid out oldest first from index 0.
        TrailPoint onStack[trailrenderer::kStackRebuildPoints];
        dynamic_array<TrailPoint> onHeap(kMemTempAlloc);
        TrailPoint* ordered = onStack;
        if (m_LiveCount > trailrenderer::kStackRebuildPoints)
        {
            onHeap.resize_uninitialized(size_t(m_LiveCount));
            ordered = onHeap.data();
        }
        for (int32_t k = 0; k < m_LiveCount; ++k)
            ordered[k] = points[size_t((m_Oldest + k) % size)];
        points.push_back(TrailPoint{Vector3f(0.0f, 0.0f, 0.0f), 0.0f});
        std::copy(ordered, ordered + m_LiveCount, points.begin());
        m_Oldest = 0;
        m_Newest = m_LiveCount;
    }
    else
    {
        m_Newest = m_Newest + 1 < size ? m_Newest + 1 : 0;
    }
    points[size_t(m_Newest)] = TrailPoint{position, now};
    ++m_LiveCount;
}

void TrailRenderer::SyncSceneMembership()
{
    // The ageing below reads the oldest point, mostly out of cache by then: it is fetched while
    // the renderer's own update runs.
    if (m_LiveCount > 0)
        __builtin_prefetch(&m_Points->GetPoints()[size_t(m_Oldest)]);
    Renderer::SyncSceneMembership();
    const float now = trailrenderer::CurrentTime();
    // Ageing comes before the distance test, so a trail emptied in this update gets a new point
    // however little the object moved.
    AgePoints(now);
    if (m_PointCheck != 0)
    {
        const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransform<Transform>() : nullptr;
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        // The empty test must stay first, since m_Newest names no live point then. Distances are
        // compared squared: with a minimum of 0.1, a move of 0.08 (0.0064 against 0.01) adds
        // nothing and one of 0.12 (0.0144) adds a point.
        if (m_LiveCount == 0 || SqrMagnitude(position - m_Points->GetPoints()[size_t(m_Newest)].position) > m_MinVertexDistance * m_MinVertexDistance)
        {
            AddPoint(position, now);
            const float half = std::max(m_StartWidth, m_EndWidth) * 0.5f;
            const Vector3f margin(half, half, half);
            // The box takes in half the wider end on every axis, 1.5 for widths 1 and 3, and is
            // not shrunk when points age out.
            m_Bounds.Encapsulate(position - margin);
            m_Bounds.Encapsulate(position + margin);
            SetDirty();
        }
    }
    // A single live point neither sets the mark nor destroys anything, and a trail that never had
    // two points is not destroyed for being empty.
    if (m_LiveCount > 1)
        m_HasShownPoints = 1;
    else if (m_LiveCount == 0 && m_Autodestruct && m_HasShownPoints != 0 && IsWorldPlaying() && GetGameObjectPtr() != nullptr)
        DestroyObjectDelayed(GetGameObject(), 0.0f);
    // Staying listed keeps the points ageing while the object is at rest and no transform message
    // comes.
    SetInUpdateList(true);
    m_PointCheck = 0;
}

void TrailRenderer::RefreshTransformData()
{
    const Transform* transform = GetTransform();
    m_RenderData.transformType = transform != nullptr ? transform->GetTransformType() : 0;
    m_RenderData.localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
    // Before the first point the box is the object's place.
    const AABB world = m_Bounds.min.x <= m_Bounds.max.x ? m_Bounds.ToAABB() : AABB(m_RenderData.localToWorld.GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    Matrix4x4f worldToLocal;
    // A matrix without an inverse, such as one with a zero scale, leaves the local box equal to
    // the world box.
    if (!m_RenderData.localToWorld.Invert(worldToLocal))
        worldToLocal = Matrix4x4f::identity;
    m_RenderData.worldAABB = world;
    m_RenderData.localAABB = TransformAABBByCorners(world, worldToLocal);
}

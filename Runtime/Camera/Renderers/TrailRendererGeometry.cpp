// The trail renderer per camera: the job batch of the trails whose cached ribbon is not this
// camera's, the job that builds one ribbon from the head and the points newest first, and the
// node that draws it.
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/MinMaxAABB.h"

namespace trailgeometry
{
// One trail's job: the output block the device fills (first, the job's argument), the strip
// parameters, where the ring starts, and room behind the record for the head and the points.
struct alignas(16) TrailGeometryRecord
{
    GeometryJobData output;
    LineParameters params;
    TrailPoints* points;
    int32_t oldest;

    Vector3f* Positions() { return reinterpret_cast<Vector3f*>(this + 1); }
};
} // namespace trailgeometry

void TrailRenderer::PrepareGeometryForCamera(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera)
{
    auto addJob = [](TrailRenderer& trail, const LineTrailCameraView& view, DynamicVBO& vbo, LineTrailJobBatch& batch) {
        if (trail.m_Geometry.Matches(vbo.IsChunkValid(trail.m_Geometry.chunk), view.cullingMask, view.worldToCamera, view.worldToClip) ||
            trail.m_LiveCount == 0)
            return;
        AABB refreshed;
        trail.GetWorldAABB(refreshed);
        const size_t positions = size_t(trail.m_LiveCount) + 1;
        auto* record = NewLineTrailJobRecord<trailgeometry::TrailGeometryRecord>(positions);
        std::copy(std::begin(trail.m_Colors.keys), std::end(trail.m_Colors.keys), record->params.m_ColorKeys);
        record->params.m_UseColorKeys = true;
        record->params.startWidth = trail.m_StartWidth;
        record->params.endWidth = trail.m_EndWidth;
        record->params.m_WorldToCamera = view.worldToCamera;
        record->params.m_CameraToWorld = view.cameraToWorld;
        record->oldest = trail.m_Oldest;
        trail.m_Points->AddRef();
        record->points = trail.m_Points;
        // The head is where the object is now.
        record->Positions()[0] = trail.m_RenderData.localToWorld.GetPosition();
        batch.Add(record->output, 2 * uint32_t(positions), trail.m_Geometry);
    };
    PrepareLineTrailGeometry<TrailRenderer>(renderers, count, camera, worldToCamera, &TrailRenderer::GeometryJob, addJob);
}

void TrailRenderer::GeometryJob(void* argument)
{
    auto* record = static_cast<trailgeometry::TrailGeometryRecord*>(argument);
    if (record->output.vertexData != nullptr)
    {
        const dynamic_array<TrailPoint>& ring = record->points->GetPoints();
        const int32_t positions = int32_t(record->output.vertexCount / 2);
        const int32_t live = positions - 1;
        const int32_t size = int32_t(ring.size());
        Vector3f* out = record->Positions();
        // Oldest first from the ring's start index, written from the last position backwards.
        for (int32_t k = 0; k < live; ++k)
            out[live - k] = ring[size_t((record->oldest + k) % size)].position;
        record->params.m_Vertices = static_cast<LineVertex*>(record->output.vertexData);
        BuildLineStripVertices(record->params, out, positions);
    }
    DeleteLineTrailJobRecord(record);
}

int32_t TrailRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    if (m_LiveCount == 0)
        return -1;
    return AttachLineTrailNodeData(nodes, AddAsRenderNode(nodes, request), *request.allocator, m_Geometry, 2 * uint32_t(m_LiveCount + 1));
}

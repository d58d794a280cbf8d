// The line renderer per camera: the job batch of the lines whose cached strip is not this
// camera's, the job that builds one strip, and the node that draws it.
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"

namespace linegeometry
{
// One line's job: the output block the device fills (first, the job's argument), what the strip
// is built from, and room for the positions in world space behind the record.
struct alignas(16) LineGeometryRecord
{
    GeometryJobData output;
    Matrix4x4f localToWorld;
    LineParameters params;
    LinePoints* points;
    bool useWorldSpace;

    Vector3f* WorldPositions() { return reinterpret_cast<Vector3f*>(this + 1); }
};
} // namespace linegeometry

void LineRenderer::PrepareGeometryForCamera(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera)
{
    auto addJob = [](LineRenderer& line, const LineTrailCameraView& view, DynamicVBO& vbo, LineTrailJobBatch& batch) {
        const int32_t positions = line.GetPositionCount();
        if (positions < 2 || line.m_Geometry.Matches(vbo.IsChunkValid(line.m_Geometry.chunk), view.cullingMask, view.worldToCamera, view.worldToClip))
            return;
        AABB refreshed;
        line.GetWorldAABB(refreshed);
        auto* record = NewLineTrailJobRecord<linegeometry::LineGeometryRecord>(size_t(positions));
        record->localToWorld = line.m_RenderData.localToWorld;
        record->params = line.m_Parameters;
        record->params.m_UseColorKeys = false;
        record->params.m_WorldToCamera = view.worldToCamera;
        record->params.m_CameraToWorld = view.cameraToWorld;
        line.m_Points->AddRef();
        record->points = line.m_Points;
        record->useWorldSpace = line.m_UseWorldSpace;
        batch.Add(record->output, 2 * uint32_t(positions), line.m_Geometry);
    };
    PrepareLineTrailGeometry<LineRenderer>(renderers, count, camera, worldToCamera, &LineRenderer::GeometryJob, addJob);
}

void LineRenderer::GeometryJob(void* argument)
{
    auto* record = static_cast<linegeometry::LineGeometryRecord*>(argument);
    if (record->output.vertexData != nullptr)
    {
        const dynamic_array<Vector3f>& points = record->points->GetPoints();
        const int32_t count = int32_t(record->output.vertexCount / 2);
        const Vector3f* positions = points.data();
        if (!record->useWorldSpace)
        {
            Vector3f* world = record->WorldPositions();
            for (int32_t i = 0; i < count; ++i)
                world[i] = record->localToWorld.MultiplyPoint3(points[size_t(i)]);
            positions = world;
        }
        record->params.m_Vertices = static_cast<LineVertex*>(record->output.vertexData);
        // The renderer's bounds are refreshed on the scheduling thread; the job grows none.
        record->params.m_Bounds = nullptr;
        BuildLineStripVertices(record->params, positions, count);
    }
    DeleteLineTrailJobRecord(record);
}

int32_t LineRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    if (GetPositionCount() < 2)
        return -1;
    return AttachLineTrailNodeData(nodes, AddAsRenderNode(nodes, request), *request.allocator, m_Geometry,
                                   2 * uint32_t(GetPositionCount()));
}

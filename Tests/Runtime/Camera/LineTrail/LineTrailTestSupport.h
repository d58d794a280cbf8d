// The line and trail renderer tests' scene: the camera tests' screen and cameras, the recording
// device installed per test, lines and trails on game objects of their own, a time manager on a
// clock the test advances, and the visible lists the culling would hand to the callbacks.
#pragma once

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/Memory/PageAllocator.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

class TimeManager;

// The index of every node of the queue, in order.
inline std::vector<uint32_t> AllNodes(const RenderNodeQueue& queue)
{
    std::vector<uint32_t> indices(queue.GetNodeCount());
    for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
        indices[i] = i;
    return indices;
}

class LineTrailTest : public CameraTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a fresh recording device and starts a new frame of chunks.
    RecordingGfxDevice& UseRecordingDevice();
    // A line with these positions (out of the reset's defaults), on its own object.
    LineRenderer& MakeLine(const char* name, const std::vector<Vector3f>& positions, bool worldSpace = true);
    TrailRenderer& MakeTrail(const char* name, const Vector3f& position);
    // A camera at the position looking down +z.
    Camera& MakeViewCamera(const Vector3f& position);
    static void MoveTo(Vorna::Component& component, const Vector3f& position);

    // The renderers as the culling hands them to the type's callback.
    static void PrepareLines(Camera& camera, const std::vector<LineRenderer*>& lines);
    static void PrepareTrails(Camera& camera, const std::vector<TrailRenderer*>& trails);
    // The chunk's vertices of the cached geometry.
    static const LineVertex* VerticesOf(const LineTrailGeometryCache& cache);

    // The time manager's clock moved on by seconds and one frame of it; answers the new time.
    float AdvanceTime(double seconds);
    // One frame of the trail: its update with the point check requested by a transform change.
    static void UpdateTrail(TrailRenderer& trail);

    // The queue filled from the renderers as one camera's visible list.
    void FillQueue(RenderNodeQueue& queue, const std::vector<BaseRenderer*>& renderers);

    RenderNodeWriteRequest Request(BaseRenderer& renderer, uint32_t index) { return {&renderer, 0.0f, index, &m_Allocator}; }

    RecordingGfxDevice* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
    TimeManager* m_Time = nullptr;
    PageAllocator m_Pages{kMemTempJobAlloc, "line and trail node tests"};
    PagedLinearAllocator m_Allocator;
    std::vector<RendererSceneNode> m_SceneNodes;
    std::vector<AABB> m_SceneBounds;
    std::vector<int32_t> m_Visible;
};

// Each coordinate within the tolerance.
inline void ExpectNearPoint(const Vector3f& expected, const Vector3f& actual, const char* what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}


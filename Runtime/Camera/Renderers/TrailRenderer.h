// The trail renderer (ClassID 96): records where its object has been, ages the points and draws
// a camera-facing ribbon from the object back through them, its width and five colour keys
// running from the newest end to the oldest. The points are a ring in a shared list that
// geometry jobs read; the ribbon is built per camera into the device's dynamic vertex buffer
// and reused while the camera and the chunk stay the same.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Renderers/LinePoints.h"
#include "Runtime/Camera/Renderers/LineStripBuilder.h"
#include "Runtime/Camera/Renderers/LineTrailGeometry.h"
#include "Runtime/Math/MinMaxAABB.h"

class Camera;

// The trail's five colour keys as stored: a "Gradient" of fields m_Color[0] … m_Color[4].
struct TrailColorKeys
{
    ColorRGBA32 keys[kLineColorKeyCount];

    static const char* GetTypeString() { return "Gradient"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class TrailRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(TrailRenderer, Renderer, 96)
public:
    TrailRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~TrailRenderer() override;

    static void InitializeTrailRendererClass();
    static void CleanupTrailRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Lifetime 5 s, white keys fading to alpha 0 at the end, minimum distance 0.1; no points.
    void Reset() override;
    // World matrix and type from the transform; the grown world box and its local corners' box.
    void RefreshTransformData() override;
    // The per-frame update: ages points, records the object's position when it moved far enough,
    // destroys the game object of an emptied trail with autodestruct, and stays listed.
    void SyncSceneMembership() override;
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;

    // Handler of "OnTransformChanged": the transform data is stale and a point check is due.
    void OnTrailTransformChanged();

    float GetTime() const { return m_Time; }
    void SetTime(float seconds) { m_Time = seconds; }
    float GetStartWidth() const { return m_StartWidth; }
    void SetStartWidth(float width) { m_StartWidth = width; }
    float GetEndWidth() const { return m_EndWidth; }
    void SetEndWidth(float width) { m_EndWidth = width; }
    float GetMinVertexDistance() const { return m_MinVertexDistance; }
    void SetMinVertexDistance(float distance) { m_MinVertexDistance = distance; }
    bool GetAutodestruct() const { return m_Autodestruct; }
    void SetAutodestruct(bool autodestruct) { m_Autodestruct = autodestruct; }
    const TrailColorKeys& GetColors() const { return m_Colors; }
    void SetColorKey(int32_t index, const ColorRGBA32& color) { m_Colors.keys[index] = color; }

    // The ring: live points from the oldest index on (modulo the list's size).
    int32_t GetLivePointCount() const { return m_LiveCount; }
    int32_t GetOldestIndex() const { return m_Oldest; }
    int32_t GetNewestIndex() const { return m_Newest; }
    const TrailPoints& GetPointList() const { return *m_Points; }
    // The live point k places from the oldest.
    const TrailPoint& GetLivePoint(int32_t k) const;
    bool HasShownPoints() const { return m_HasShownPoints != 0; }
    const MinMaxAABB& GetGrownBounds() const { return m_Bounds; }
    const LineTrailGeometryCache& GetGeometryCache() const { return m_Geometry; }

    // The visible-renderer callback of renderer type 5: the ribbons of the trails whose cached
    // geometry is not this camera's, in one batch of jobs.
    static void PrepareGeometryForCamera(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera);
    // A job: the head and the points newest first, the ribbon, then the record and its
    // point-list reference go.
    static void GeometryJob(void* record);

private:
    void AgePoints(float now);
    void AddPoint(const Vector3f& position, float now);
    TrailPoints& GetUniquePoints();

    float m_Time = 0.0f;
    float m_StartWidth = 1.0f;
    float m_EndWidth = 1.0f;
    TrailColorKeys m_Colors;
    float m_MinVertexDistance = 0.0f;
    bool m_Autodestruct = false;

    TrailPoints* m_Points;
    int32_t m_Newest = 0;
    int32_t m_Oldest = 0;
    int32_t m_LiveCount = 0;
    MinMaxAABB m_Bounds;
    uint8_t m_PointCheck = 0;
    uint8_t m_HasShownPoints = 0;
    LineTrailGeometryCache m_Geometry;
};

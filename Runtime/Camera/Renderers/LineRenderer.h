// The line renderer (ClassID 120): a camera-facing strip through a fixed list of positions, its
// width and colour running from the first position to the last. The positions live in a shared
// point list that geometry jobs read while the main thread edits a copy; the strip is built per
// camera into the device's dynamic vertex buffer and reused while the camera's matrices, its
// culling mask and the buffer chunk stay the same.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Renderers/LinePoints.h"
#include "Runtime/Camera/Renderers/LineStripBuilder.h"
#include "Runtime/Camera/Renderers/LineTrailGeometry.h"

class Camera;

class LineRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(LineRenderer, Renderer, 120)
public:
    LineRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~LineRenderer() override;

    static void InitializeLineRendererClass();
    static void CleanupLineRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // World space, the two positions (0, 0, 0) and (0, 0, 1), white at both ends; widths kept.
    void Reset() override;
    // The box of the positions (the width does not widen it) in the space they are in; the
    // other space's box through the world matrix or its inverse.
    void RefreshTransformData() override;
    void SyncSceneMembership() override;
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;

    // Logs "LineRenderer.SetPosition index out of bounds!" outside 0 … count − 1; marks the
    // renderer dirty either way.
    void SetPosition(int32_t index, const Vector3f& position);
    // Replaces the whole list, for content built in code (scripts cannot change the count); the
    // renderer joins the scene with more than one position.
    void SetPositions(const Vector3f* positions, size_t count);
    void SetWidth(float start, float end);
    // Packed to 8 bits per channel; the cached geometry stays (the next build takes them).
    void SetColors(const ColorRGBAf& start, const ColorRGBAf& end);
    void SetUseWorldSpace(bool worldSpace);

    int32_t GetPositionCount() const { return int32_t(m_Points->GetPoints().size()); }
    const Vector3f& GetPosition(int32_t index) const { return m_Points->GetPoints()[size_t(index)]; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    const LineParameters& GetParameters() const { return m_Parameters; }
    const LineTrailGeometryCache& GetGeometryCache() const { return m_Geometry; }
    const LinePoints& GetPointList() const { return *m_Points; }

    // The visible-renderer callback of renderer type 6: the strips of the lines whose cached
    // geometry is not this camera's, in one batch of jobs.
    static void PrepareGeometryForCamera(BaseRenderer** renderers, int32_t count, Camera* camera, const Matrix4x4f& worldToCamera);
    // A job: the positions (taken to world space unless they are), the strip, then the record
    // and its point-list reference go.
    static void GeometryJob(void* record);

private:
    LinePoints& GetUniquePoints();
    AABB GetPositionBounds() const;

    bool m_UseWorldSpace = false;
    LineParameters m_Parameters;
    LinePoints* m_Points;
    LineTrailGeometryCache m_Geometry;
};

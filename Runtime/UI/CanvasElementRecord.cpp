#include "Runtime/UI/CanvasElementRecord.h"

#include <cmath>

#include "Runtime/Math/BoundsGeometry.h"

namespace canvaselementrecord
{
constexpr float kFlatTolerance = 0.001f;

bool IsEmptyBox(const MinMaxAABB& box)
{
    return !(box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z);
}
}

CanvasRectEncoding EncodeCanvasRect(const MinMaxAABB& box)
{
    CanvasRectEncoding encoding;
    const float rectMin[4] = {box.min.x, box.min.y, -box.max.x, -box.max.y};
    const float rectMax[4] = {box.max.x, box.max.y, -box.min.x, -box.min.y};
    for (int i = 0; i < 4; ++i)
    {
        encoding.rectMin[i] = rectMin[i];
        encoding.rectMax[i] = rectMax[i];
    }
    return encoding;
}

bool CanvasRectsOverlap(const CanvasRectEncoding& a, const CanvasRectEncoding& b)
{
    return b.rectMax[0] > a.rectMin[0] && b.rectMax[1] > a.rectMin[1] && b.rectMax[2] > a.rectMin[2] && b.rectMax[3] > a.rectMin[3];
}

void CanvasElementRecord::SetMeshData(SharedMeshData* data)
{
    // The reference already held (a re-sync of an unchanged mesh) stays as it is: taking and
    // dropping one again would cost two atomic updates of a count many records may share.
    if (data == meshData)
        return;
    if (data != nullptr)
        data->AddRef();
    if (meshData != nullptr)
        meshData->Release(kMemVertexData);
    meshData = data;
}

void CanvasElementRecord::UpdateCanvasBounds()
{
    // An empty box stays empty: its infinite corners would turn into NaN through the matrix.
    canvasBounds = canvaselementrecord::IsEmptyBox(localBounds) ? MinMaxAABB() : TransformAABBToMinMax(localBounds, matrix);
    rect = EncodeCanvasRect(canvasBounds);
    isFlat = std::fabs(canvasBounds.min.z) <= canvaselementrecord::kFlatTolerance &&
                     std::fabs(canvasBounds.max.z) <= canvaselementrecord::kFlatTolerance
                 ? 1
                 : 0;
}

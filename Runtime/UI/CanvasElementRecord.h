// The per-element data a canvas owns for batching: the record one attached renderer slot fills,
// the renderer's link to it, and the two rectangle encodings that decide overlap with one
// four-float comparison.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mesh/SharedMeshData.h"

namespace UI
{
class Canvas;
}

enum : int32_t
{
    kCanvasMaxSubMeshes = 8,
};

// A renderer's link to its record; unattached while canvas is null.
struct CanvasElementSlot
{
    UI::Canvas* canvas = nullptr;
    int32_t recordIndex = -1;
    int32_t slotIndex = -1;
    int32_t absoluteDepth = -1;

    bool IsAttached() const { return canvas != nullptr; }
    void Reset() { *this = CanvasElementSlot(); }
};

// (minX, minY, -maxX, -maxY) and (maxX, maxY, -minX, -minY) of a canvas-space box.
struct CanvasRectEncoding
{
    float rectMin[4] = {0, 0, 0, 0};
    float rectMax[4] = {0, 0, 0, 0};
};
CanvasRectEncoding EncodeCanvasRect(const MinMaxAABB& box);
// a and b overlap when every b.rectMax[i] > a.rectMin[i]; boxes that only touch do not.
bool CanvasRectsOverlap(const CanvasRectEncoding& a, const CanvasRectEncoding& b);

struct CanvasElementRecord
{
    int32_t materialIDs[kCanvasMaxSubMeshes] = {};
    SubMesh subMeshes[kCanvasMaxSubMeshes];
    int32_t subMeshCount = 0;
    int32_t textureID = 0;
    int32_t alphaTextureID = 0;
    float texelParams[4] = {0, 0, 0, 0};
    // One reference held by the record (released by the canvas with the record).
    SharedMeshData* meshData = nullptr;
    int32_t order = 0;
    Matrix4x4f matrix;
    MinMaxAABB localBounds;
    MinMaxAABB canvasBounds;
    CanvasRectEncoding rect;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    float inheritedAlpha = 1.0f;
    Rectf clipRect;
    uint8_t isAlpha8Texture = 0;
    uint8_t rectClipping = 0;
    uint8_t isNestedCanvas = 0;
    uint8_t isFlat = 1;
    uint8_t cull = 0;

    // Replaces the held mesh reference (taking one on the new data).
    void SetMeshData(SharedMeshData* data);
    void ReleaseMeshData() { SetMeshData(nullptr); }
    // canvasBounds, rect and isFlat from localBounds through matrix.
    void UpdateCanvasBounds();
};

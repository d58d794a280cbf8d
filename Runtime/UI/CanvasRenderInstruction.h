// One draw of canvas batching: an element record's used sub-mesh with everything the sort and
// the vertex writing need, filled on worker jobs.
#pragma once

#include <cstdint>

#include "Runtime/UI/CanvasElementRecord.h"

struct CanvasRenderInstruction
{
    int32_t materialID = 0;
    int32_t textureID = 0;
    int32_t alphaTextureID = 0;
    float texelParams[4] = {0, 0, 0, 0};
    // One reference per active instruction, taken when batching starts.
    SharedMeshData* meshData = nullptr;
    // The sub-mesh's alternate (triangle-list) index range, carried along.
    uint32_t stripRange[2] = {0, 0};
    MinMaxAABB subMeshBounds;
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    uint32_t topology = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    int32_t order = 0;
    Matrix4x4f matrix;
    CanvasRectEncoding rect;
    MinMaxAABB bounds;
    ColorRGBAf color;
    float inheritedAlpha = 1.0f;
    Rectf clipRect;
    uint8_t isAlpha8Texture = 0;
    uint8_t rectClipping = 0;
    uint8_t isNestedCanvas = 0;
    uint8_t isFlat = 1;
    uint8_t cull = 0;
    uint8_t active = 0;
};

// Fills the instruction for sub-mesh k of the record (thread-safe: reads the record and the
// object map only). The instruction takes a mesh reference, dropped again when it is inactive.
// In screen space an element whose box is empty in both axes is invisible.
void FillCanvasRenderInstruction(const CanvasElementRecord& record, int32_t subMesh, bool screenSpace, CanvasRenderInstruction& out);
// Drops the instruction's mesh reference.
void ReleaseCanvasRenderInstruction(CanvasRenderInstruction& instruction);

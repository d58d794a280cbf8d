// The objects a camera's motion-vector pass draws on top of its full-screen camera motion: every
// opaque record whose node takes motion vectors and moved since the previous frame, deforms
// (last-frame vertex positions) or whose shader brings its own motion-vector pass; each entry
// holds the pass it is drawn with and the matrices that pass reads.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/dynamic_array.h"

class RenderNodeQueue;
class Shader;
class SharedMaterialData;
struct RenderNode;

namespace Lumisyn
{
class Pass;
}

// What an object is drawn with: the built-in shader's motion-vector pass, or its own shader's.
struct MotionVectorDraw
{
    const SharedMaterialData* materialData;
    const Shader* shader;
    Lumisyn::Pass* pass;
    int32_t passIndex;
    Matrix4x4f previousViewProjection;
    Matrix4x4f nonJitteredViewProjection;
};

struct MotionVectorEntry
{
    MotionVectorDraw draw;
    int32_t recordIndex;
    Matrix4x4f previousModel;
};

enum : uint32_t
{
    kMotionVectorMinItemsPerJob = 128,
};

// The first pass of the shader's active sub-shader with the motion-vector light mode, or null.
Lumisyn::Pass* FindMotionVectorPass(const Shader& shader, int32_t& passIndex);
// Some element of the local-to-world matrix differs from last frame's by more than 1e-5.
bool NodeMoved(const RenderNode& node);
// Appends the entries for the records in record order.
void BuildMotionVectorEntries(const dynamic_array<RenderSortRecord>& records, const RenderNodeQueue& nodes,
                              const MotionVectorDraw& draw, dynamic_array<MotionVectorEntry>& entries);
// By the node's sorting key, the queue, the top 8 bits of the sort distance, the batch key (larger
// first), the sort distance (larger first), then the record index. Nodes carry no draw-order
// index, so they all rank equal there.
void SortMotionVectorEntries(dynamic_array<MotionVectorEntry>& entries, const dynamic_array<RenderSortRecord>& records,
                             const RenderNodeQueue& nodes);
// max(items / workers + 1, 128).
uint32_t MotionVectorItemsPerJob(uint32_t itemCount, uint32_t workers);

// Renderers listed as visible in the dynamic scene part, as culling lists them, and written into
// a render-node queue from that list.
#pragma once

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"

// Holds the arrays that the scene part lists point into, so they stay alive while the queue is
// being written.
struct VisibleRendererList
{
    std::vector<RendererSceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> visible;

    void Add(BaseRenderer* renderer)
    {
        RendererSceneNode node;
        node.renderer = renderer;
        nodes.push_back(node);
        // The list's size before the push is the new node's index, as nodes and visible grow
        // together: the third renderer gets 2.
        visible.push_back(int32_t(visible.size()));
    }
    bool Fill(RenderNodeQueue& queue, uint32_t flags = kRenderNodeQueueForCamera, const LODSelection* lod = nullptr,
              uint32_t lodCount = 0)
    {
        // Sized here so that there is one box per node, however many were added.
        bounds.assign(nodes.size(), AABB::zero);
        ScenePartList groups[kScenePartCount];
        VisibleNodeList lists[kScenePartCount];
        groups[kScenePartDynamic] = ScenePartList{bounds.data(), nodes.data(), uint32_t(nodes.size())};
        lists[kScenePartDynamic] = VisibleNodeList{visible.data(), uint32_t(visible.size())};
        // Completing the prepared work at once means the queue is ready on return.
        return CompleteRenderNodeQueue(PrepareRenderNodeQueue(queue, groups, lists, flags, lod, lodCount));
    }
};

// A list of intermediate renderers as culling reads it: scene nodes and world bounds in two
// parallel arrays. The list owns its renderers and deletes them when it is emptied.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/dynamic_array.h"

class IntermediateRenderer;

class IntermediateRendererList
{
public:
    IntermediateRendererList();
    ~IntermediateRendererList();
    IntermediateRendererList(const IntermediateRendererList&) = delete;
    IntermediateRendererList& operator=(const IntermediateRendererList&) = delete;

    // Takes ownership: a node with the renderer's layer and occlusion index -1, and its bounds.
    void Add(IntermediateRenderer& renderer);
    // Deletes the renderers from index count on, then sizes both arrays to count.
    void Resize(size_t count);
    void Clear() { Resize(0); }

    size_t GetCount() const { return m_Nodes.size(); }
    IntermediateRenderer& GetRenderer(size_t index) const;
    const RendererSceneNode* GetNodes() const { return m_Nodes.data(); }
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    dynamic_array<RendererSceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
};

// The renderer scene's list: drawn by every camera rendered this frame, emptied when the frame
// ends. Made on first use, destroyed at clean-up.
IntermediateRendererList& GetSceneIntermediateRenderers();

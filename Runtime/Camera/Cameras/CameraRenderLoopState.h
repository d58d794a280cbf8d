// What a camera keeps between the passes of one render: the current render-loop context, the
// built-in camera textures the loops produce (slot 1 answers the render texture active on the
// device), released back to the temporary pool after each render, and the camera's image filters.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/ImageFilters.h"

class RenderLoopContext;
class RenderTexture;

class CameraRenderLoopState
{
public:
    enum : int32_t
    {
        kBuiltinTextureCount = 16,
        kBuiltinActiveRenderTexture = 1,
    };

    // Zero-filled, label Renderer.
    static CameraRenderLoopState* Create();
    static void Destroy(CameraRenderLoopState* state);

    void SetBuiltinTexture(int32_t number, RenderTexture* texture);
    RenderTexture* GetBuiltinTexture(int32_t number) const;
    // Clears every slot without returning the textures.
    void ClearBuiltinTextures();
    // Returns the slots' textures and the grab temporaries to the pool and drops the context.
    void ReleaseFrameResources();

    RenderLoopContext* context = nullptr;
    RenderTexture* builtinTextures[kBuiltinTextureCount] = {};
    ImageFilters imageFilters;
};

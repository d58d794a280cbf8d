/*
 * Keeps a camera's per-render textures and context and gives them back. Release nulls each pointer
 * it returns, so it may run after each render and once more from Destroy.
 */
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"

#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Memory/Allocation.h"

CameraRenderLoopState* CameraRenderLoopState::Create()
{
    return VORNA_NEW(CameraRenderLoopState, kMemRenderer)();
}

// Accepts null. Pool textures go back first, because deleting the state would lose the pointers to
// them.
void CameraRenderLoopState::Destroy(CameraRenderLoopState* state)
{
    if (state == nullptr)
        return;
    state->ReleaseFrameResources();
    state->imageFilters.ReleaseTemporaries();
    VORNA_DELETE(state, kMemRenderer);
}

void CameraRenderLoopState::SetBuiltinTexture(int32_t number, RenderTexture* texture)
{
    if (number >= 0 && number < kBuiltinTextureCount)
        builtinTextures[number] = texture;
}

RenderTexture* CameraRenderLoopState::GetBuiltinTexture(int32_t number) const
{
    // This slot is answered by the device's active texture, so a texture stored under its number
    // is not returned here.
    if (number == kBuiltinActiveRenderTexture)
        return RenderTexture::GetActive();
    return number >= 0 && number < kBuiltinTextureCount ? builtinTextures[number] : nullptr;
}

void CameraRenderLoopState::ClearBuiltinTextures()
{
    for (RenderTexture*& texture : builtinTextures)
        texture = nullptr;
}

void CameraRenderLoopState::ReleaseFrameResources()
{
    for (RenderTexture*& texture : builtinTextures)
    {
        if (texture != nullptr)
            GetTemporaryRenderTexturePool().Release(texture);
        texture = nullptr;
    }
    GrabPassTemp::Release();
    // The context is released with the temporary job label, so it must have been allocated with
    // that label.
    if (context != nullptr)
        context->Release(kMemTempJobAlloc);
    context = nullptr;
}

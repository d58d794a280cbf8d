// VornaEngine.RenderTexture: a texture the GPU draws into, made by a script or borrowed from the
// engine's temporary pool. Its description (size, depth, format, anti-aliasing) can be changed
// only until its surfaces exist; the engine refuses later changes with an error.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/RenderBuffer.h"
#include "ScriptingAPI/Graphics/Texture.h"

namespace VornaEngine
{
class RenderTexture : public Texture
{
    VORNA_CLASS(RenderTexture, Texture)
public:
    // The device's default colour format, resolved by the engine.
    static constexpr int32_t kDefaultFormat = 7;

    // sRGB reads and writes on exactly when the active colour space is linear.
    void ConstructWithFormat(int32_t width, int32_t height, int32_t depth, int32_t format);
    void ConstructWithDepth(int32_t width, int32_t height, int32_t depth) { ConstructWithFormat(width, height, depth, kDefaultFormat); }
    static void Internal_CreateRenderTexture(RenderTexture* texture);

    int32_t GetWidth() override { return Internal_GetWidth(this); }
    int32_t GetHeight() override { return Internal_GetHeight(this); }
    void SetWidth(int32_t width) override { Internal_SetWidth(this, width); }
    void SetHeight(int32_t height) override { Internal_SetHeight(this, height); }
    static int32_t Internal_GetWidth(RenderTexture* texture);
    static int32_t Internal_GetHeight(RenderTexture* texture);
    static void Internal_SetWidth(RenderTexture* texture, int32_t width);
    static void Internal_SetHeight(RenderTexture* texture, int32_t height);
    static void Internal_SetSRGBReadWrite(RenderTexture* texture, bool sRGB);
    // Depth-buffer bits: below 1 none, up to 16 a 16-bit buffer, else 24 bits.
    void SetDepth(int32_t bits);
    int32_t GetFormat();
    void SetFormat(int32_t format);
    void SetAntiAliasing(int32_t samples);

    // Null when the pool refuses the description.
    static Managed::Ref<RenderTexture> GetTemporary(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                                                    int32_t antiAliasing);
    static Managed::Ref<RenderTexture> GetTemporaryWithFormat(int32_t width, int32_t height, int32_t depth, int32_t format)
    {
        return GetTemporary(width, height, depth, format, 0, 1);
    }
    static Managed::Ref<RenderTexture> GetTemporaryWithDepth(int32_t width, int32_t height, int32_t depth)
    {
        return GetTemporary(width, height, depth, kDefaultFormat, 0, 1);
    }
    static Managed::Ref<RenderTexture> GetTemporarySized(int32_t width, int32_t height)
    {
        return GetTemporary(width, height, 0, kDefaultFormat, 0, 1);
    }
    static void ReleaseTemporary(RenderTexture* texture);

    void Release() { INTERNAL_CALL_Release(this); }
    void DiscardContents() { INTERNAL_CALL_DiscardContents(this); }
    void MarkRestoreExpected() { INTERNAL_CALL_MarkRestoreExpected(this); }
    static void INTERNAL_CALL_Release(RenderTexture* texture);
    static void INTERNAL_CALL_DiscardContents(RenderTexture* texture);
    static void INTERNAL_CALL_MarkRestoreExpected(RenderTexture* texture);

    // Both zero for a destroyed texture; else its surfaces are made first.
    RenderBuffer GetColorBufferValue();
    RenderBuffer GetDepthBufferValue();
    void GetColorBuffer(RenderBuffer& buffer);
    void GetDepthBuffer(RenderBuffer& buffer);
    // Null draws into the back buffer again.
    static void SetActive(RenderTexture* texture);
    // Null while the back buffer is bound.
    static Managed::Ref<RenderTexture> GetActive();
};
}

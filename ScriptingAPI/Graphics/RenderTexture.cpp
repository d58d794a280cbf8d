#include "ScriptingAPI/Graphics/RenderTexture.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/QualitySettings.h"

namespace VornaEngine
{
void RenderTexture::ConstructWithFormat(int32_t width, int32_t height, int32_t depth, int32_t format)
{
    Internal_CreateRenderTexture(this);
    SetWidth(width);
    SetHeight(height);
    SetDepth(depth);
    SetFormat(format);
    Internal_SetSRGBReadWrite(this, QualitySettings::GetActiveColorSpace() == kColorSpaceLinear);
}

void RenderTexture::Internal_CreateRenderTexture(RenderTexture* texture)
{
    static Managed::InternalCall<void(RenderTexture*)> s_Call(
        "VornaEngine.RenderTexture::Internal_CreateRenderTexture(VornaEngine.RenderTexture)");
    s_Call(texture);
}

int32_t RenderTexture::Internal_GetWidth(RenderTexture* texture)
{
    static Managed::InternalCall<int32_t(RenderTexture*)> s_Call("VornaEngine.RenderTexture::Internal_GetWidth(VornaEngine.RenderTexture)");
    return s_Call(texture);
}

int32_t RenderTexture::Internal_GetHeight(RenderTexture* texture)
{
    static Managed::InternalCall<int32_t(RenderTexture*)> s_Call("VornaEngine.RenderTexture::Internal_GetHeight(VornaEngine.RenderTexture)");
    return s_Call(texture);
}

void RenderTexture::Internal_SetWidth(RenderTexture* texture, int32_t width)
{
    static Managed::InternalCall<void(RenderTexture*, int32_t)> s_Call(
        "VornaEngine.RenderTexture::Internal_SetWidth(VornaEngine.RenderTexture,System.Int32)");
    s_Call(texture, width);
}

void RenderTexture::Internal_SetHeight(RenderTexture* texture, int32_t height)
{
    static Managed::InternalCall<void(RenderTexture*, int32_t)> s_Call(
        "VornaEngine.RenderTexture::Internal_SetHeight(VornaEngine.RenderTexture,System.Int32)");
    s_Call(texture, height);
}

void RenderTexture::Internal_SetSRGBReadWrite(RenderTexture* texture, bool sRGB)
{
    static Managed::InternalCall<void(RenderTexture*, bool)> s_Call(
        "VornaEngine.RenderTexture::Internal_SetSRGBReadWrite(VornaEngine.RenderTexture,System.Boolean)");
    s_Call(texture, sRGB);
}

void RenderTexture::SetDepth(int32_t bits)
{
    static Managed::InternalCall<void(RenderTexture*, int32_t)> s_Call("VornaEngine.RenderTexture::set_depth(System.Int32)");
    s_Call(this, bits);
}

int32_t RenderTexture::GetFormat()
{
    static Managed::InternalCall<int32_t(RenderTexture*)> s_Call("VornaEngine.RenderTexture::get_format()");
    return s_Call(this);
}

void RenderTexture::SetFormat(int32_t format)
{
    static Managed::InternalCall<void(RenderTexture*, int32_t)> s_Call(
        "VornaEngine.RenderTexture::set_format(VornaEngine.RenderTextureFormat)");
    s_Call(this, format);
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    static Managed::InternalCall<void(RenderTexture*, int32_t)> s_Call("VornaEngine.RenderTexture::set_antiAliasing(System.Int32)");
    s_Call(this, samples);
}

Managed::Ref<RenderTexture> RenderTexture::GetTemporary(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t readWrite,
                                                       int32_t antiAliasing)
{
    static Managed::InternalCall<RenderTexture*(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)> s_Call(
        "VornaEngine.RenderTexture::GetTemporary(System.Int32,System.Int32,System.Int32,VornaEngine.RenderTextureFormat,"
        "VornaEngine.RenderTextureReadWrite,System.Int32)");
    return s_Call(width, height, depth, format, readWrite, antiAliasing);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture)
{
    static Managed::InternalCall<void(RenderTexture*)> s_Call("VornaEngine.RenderTexture::ReleaseTemporary(VornaEngine.RenderTexture)");
    s_Call(texture);
}

void RenderTexture::INTERNAL_CALL_Release(RenderTexture* texture)
{
    static Managed::InternalCall<void(RenderTexture*)> s_Call("VornaEngine.RenderTexture::INTERNAL_CALL_Release(VornaEngine.RenderTexture)");
    s_Call(texture);
}

void RenderTexture::INTERNAL_CALL_DiscardContents(RenderTexture* texture)
{
    static Managed::InternalCall<void(RenderTexture*)> s_Call(
        "VornaEngine.RenderTexture::INTERNAL_CALL_DiscardContents(VornaEngine.RenderTexture)");
    s_Call(texture);
}

void RenderTexture::INTERNAL_CALL_MarkRestoreExpected(RenderTexture* texture)
{
    static Managed::InternalCall<void(RenderTexture*)> s_Call(
        "VornaEngine.RenderTexture::INTERNAL_CALL_MarkRestoreExpected(VornaEngine.RenderTexture)");
    s_Call(texture);
}

RenderBuffer RenderTexture::GetColorBufferValue()
{
    RenderBuffer buffer{};
    GetColorBuffer(buffer);
    return buffer;
}

RenderBuffer RenderTexture::GetDepthBufferValue()
{
    RenderBuffer buffer{};
    GetDepthBuffer(buffer);
    return buffer;
}

void RenderTexture::GetColorBuffer(RenderBuffer& buffer)
{
    static Managed::InternalCall<void(RenderTexture*, RenderBuffer*)> s_Call(
        "VornaEngine.RenderTexture::GetColorBuffer(VornaEngine.RenderBuffer&)");
    s_Call(this, &buffer);
}

void RenderTexture::GetDepthBuffer(RenderBuffer& buffer)
{
    static Managed::InternalCall<void(RenderTexture*, RenderBuffer*)> s_Call(
        "VornaEngine.RenderTexture::GetDepthBuffer(VornaEngine.RenderBuffer&)");
    s_Call(this, &buffer);
}

void RenderTexture::SetActive(RenderTexture* texture)
{
    static Managed::InternalCall<void(RenderTexture*)> s_Call("VornaEngine.RenderTexture::set_active(VornaEngine.RenderTexture)");
    s_Call(texture);
}

Managed::Ref<RenderTexture> RenderTexture::GetActive()
{
    static Managed::InternalCall<RenderTexture*()> s_Call("VornaEngine.RenderTexture::get_active()");
    return s_Call();
}
}

VORNA_CLASS_BEGIN(VornaEngine::RenderTexture, "VornaEngine", "RenderTexture", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_CONSTRUCTOR(ConstructWithFormat);
    VORNA_CONSTRUCTOR(ConstructWithDepth);
    VORNA_METHOD(Internal_CreateRenderTexture);
    VORNA_NAMED_METHOD("get_width", GetWidth).Override();
    VORNA_NAMED_METHOD("get_height", GetHeight).Override();
    VORNA_NAMED_METHOD("set_width", SetWidth).Override();
    VORNA_NAMED_METHOD("set_height", SetHeight).Override();
    VORNA_METHOD(Internal_GetWidth);
    VORNA_METHOD(Internal_GetHeight);
    VORNA_METHOD(Internal_SetWidth);
    VORNA_METHOD(Internal_SetHeight);
    VORNA_METHOD(Internal_SetSRGBReadWrite);
    VORNA_NAMED_METHOD("set_depth", SetDepth);
    VORNA_NAMED_METHOD("get_format", GetFormat);
    VORNA_NAMED_METHOD("set_format", SetFormat);
    VORNA_NAMED_METHOD("set_antiAliasing", SetAntiAliasing);
    VORNA_METHOD(GetTemporary);
    VORNA_NAMED_METHOD("GetTemporary", GetTemporaryWithFormat);
    VORNA_NAMED_METHOD("GetTemporary", GetTemporaryWithDepth);
    VORNA_NAMED_METHOD("GetTemporary", GetTemporarySized);
    VORNA_METHOD(ReleaseTemporary);
    VORNA_METHOD(Release);
    VORNA_METHOD(DiscardContents);
    VORNA_METHOD(MarkRestoreExpected);
    VORNA_METHOD(INTERNAL_CALL_Release);
    VORNA_METHOD(INTERNAL_CALL_DiscardContents);
    VORNA_METHOD(INTERNAL_CALL_MarkRestoreExpected);
    VORNA_NAMED_METHOD("get_colorBuffer", GetColorBufferValue);
    VORNA_NAMED_METHOD("get_depthBuffer", GetDepthBufferValue);
    VORNA_METHOD(GetColorBuffer);
    VORNA_METHOD(GetDepthBuffer);
    VORNA_NAMED_METHOD("set_active", SetActive);
    VORNA_NAMED_METHOD("get_active", GetActive);
VORNA_CLASS_END

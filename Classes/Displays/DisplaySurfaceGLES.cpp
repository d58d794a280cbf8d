/*
 * Carries out the display surface steps in OpenGL ES: it makes, wraps, presents and destroys the
 * buffers behind a DisplaySurfaceRecord. InitRenderingGLES picks one of two step tables, and
 * GetDisplaySurfaceStepsGLES hands it out. Buffers are built in the order system, target, depth,
 * engine, because later steps read names and formats that earlier ones left in the record's
 * DisplaySurfaceGLES. A frame goes from the multisampled buffer, if there is one, through the
 * target texture, if there is one, into the system renderbuffer; for the main display it is then
 * copied to the host's frame buffer and swapped. A GL name of 0 means the buffer is absent, and
 * the steps choose their path by that.
 */
#include "Classes/Displays/DisplaySurfaceGLES.h"

#include "Classes/Video/CVTextureCache.h"
#include "Classes/Displays/DisplayManager.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/ShellAssertion.h"
#include "Classes/Displays/ScreenRecordingCaptureGLES.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellViews.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Runtime/Utilities/Logging.h"

// Every GL call of the steps is followed by the error check with its place.
#define DISPLAYGLES_CHECK() CheckGLError(__FILE__, __LINE__)

namespace displaygles
{
// Both flags stay false until SetDisplayCapabilitiesGLES runs. The steps read them at the time
// they run, so a change does not touch buffers that already exist.
bool s_DiscardSupported = false;
bool s_PackedDepthStencil = false;

// The API of the device the shell's surfaces belong to; null before graphics start.
ApiGLES* Api()
{
    GfxDeviceGLES* device = GLES::GetShellSurfaceDevice();
    return device != nullptr ? &device->GetApi() : nullptr;
}

// The comparison also lets kShellApiMetal (4) through, so ask it about GLES records only;
// DiscardMainDisplayRasterizationGLES compares the record's api with the GLES steps' first.
bool IsES3(const DisplaySurfaceRecord& surface)
{
    return surface.api >= kShellApiGLES3;
}

// The target for attaching to the frame buffer bound for drawing. GL_FRAMEBUFFER stands in when
// the capabilities hold 0: it is the one target OpenGL ES 2 has, and on OpenGL ES 3 attaching
// through it reaches the draw binding too.
GLenum DrawTarget()
{
    const uint32_t target = GLES::GetCapsGLES().drawFramebufferTarget;
    return target != 0 ? target : GL_FRAMEBUFFER;
}

// The layer's storage: an RGBA8 renderbuffer of the screen's pixel size.
void StoreRenderbufferFromLayer(ApiGLES& api, const DisplaySurfaceRecord& surface)
{
    // Acts on whichever renderbuffer is bound, so the caller binds its own first.
    api.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, (GLsizei)surface.systemWidth, (GLsizei)surface.systemHeight);
    DISPLAYGLES_CHECK();
}

// Shrinks the bound renderbuffer to 0 x 0, which lets go of its pixels while the name still
// exists. DestroySystemBuffersGLES binds the layer's renderbuffer before this and deletes the name
// after it.
void ReleaseRenderbufferStorage(ApiGLES& api)
{
    api.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 0, 0);
    DISPLAYGLES_CHECK();
}

// Gives the bound renderbuffer storage of the target size and the record's sample count. Colour
// and depth both come through here, so their sample counts agree, which GL demands of the
// attachments of one frame buffer.
void MultisampleStorage(ApiGLES& api, const DisplaySurfaceRecord& surface, GLenum format)
{
    // The core call on every level: Mesa's OpenGL ES 2 has no multisample extension of its own,
    // so multisampling is only offered where the core call exists.
    if (api.glRenderbufferStorageMultisample == nullptr)
        return;
    api.glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface.msaaSampleCount, format,
                                         (GLsizei)surface.targetWidth, (GLsizei)surface.targetHeight);
    DISPLAYGLES_CHECK();
}

// Clears the caller's name after deleting, so a second call does nothing and later steps see the
// buffer as absent. The deletion works on a copy of the name.
void DeleteFramebuffer(ApiGLES& api, uint32_t& name)
{
    if (name == 0)
        return;
    GLuint deleted = name;
    GLuint replacement = 0;
    api.DeleteFramebuffer(deleted, replacement);
    DISPLAYGLES_CHECK();
    name = 0;
}

void DeleteRenderbuffer(ApiGLES& api, uint32_t& name)
{
    if (name == 0)
        return;
    api.glDeleteRenderbuffers(1, &name);
    DISPLAYGLES_CHECK();
    name = 0;
}

// Tells GL that the attachments' contents are no longer needed. This is a hint that saves memory
// traffic, so where the entry point is missing, skipping it leaves the image the same. After it
// the named attachments must not be read.
void Discard(ApiGLES& api, GLenum target, const GLenum* attachments, GLsizei count)
{
    if (api.glInvalidateFramebuffer == nullptr)
        return;
    api.glInvalidateFramebuffer(target, count, attachments);
    DISPLAYGLES_CHECK();
}

// Size and sample count of what the engine draws into; SystemDesc is the screen-sized,
// single-sample counterpart. With a 1920 x 1080 screen rendered at 1280 x 720 and 4 samples, this
// one gives 1280, 720 and 4, the other 1920, 1080 and 1.
SurfaceSizeDesc TargetDesc(const DisplaySurfaceRecord& surface)
{
    return {(int32_t)surface.targetWidth, (int32_t)surface.targetHeight, 1, surface.msaaSampleCount, 1};
}

SurfaceSizeDesc SystemDesc(const DisplaySurfaceRecord& surface)
{
    return {(int32_t)surface.systemWidth, (int32_t)surface.systemHeight, 1, 1, 1};
}

// Allocates the record's GLES part, which the record owns until DestroySurface. The pointer is
// overwritten without a look at its old value, so the record must not hold one already. No GL
// object is made here.
void InitRenderingSurface(DisplaySurfaceRecord& surface)
{
    DisplaySurfaceGLES* gles = VORNA_NEW(DisplaySurfaceGLES, kMemGfxDevice)();
    // Every display draws through the shell's one context: frame buffers are not shared between
    // contexts and the device's state cache follows one context.
    gles->glContext = kShellMainGLESContext;
    surface.apiData = gles;
}

// The frame buffer name is the last one CreateSystemBuffersGLES generates, so a name other than 0
// means the renderbuffer was generated before it.
bool SystemBuffersExist(const DisplaySurfaceRecord& surface)
{
    return surface.apiData != nullptr && static_cast<const DisplaySurfaceGLES*>(surface.apiData)->systemFramebuffer != 0;
}

// The GLES part is freed last because each destroy step finds its GL names in it, and
// DestroyEngineBuffersGLES still needs it for resolvedColorBuffer. Clearing apiData makes a second
// call, or a late step, return early.
void DestroySurface(DisplaySurfaceRecord& surface)
{
    if (surface.apiData == nullptr)
        return;
    DestroySystemBuffersGLES(surface);
    DestroyTargetBuffersGLES(surface);
    DestroyDepthBufferGLES(surface);
    DestroyEngineBuffersGLES(surface);
    DisplaySurfaceGLES* gles = static_cast<DisplaySurfaceGLES*>(surface.apiData);
    VORNA_DELETE(gles, kMemGfxDevice);
    surface.apiData = nullptr;
}

// The entries are matched to DisplaySurfaceSteps by position, and many share one signature, so a
// swapped pair would still compile. The first null is hasRenderingObjects, which leaves that
// question to SystemBuffersExist; the other three are the optional view size, frame start and
// frame end.
const DisplaySurfaceSteps kStepsGLES2 = {kShellApiGLES2, &InitRenderingSurface, &SystemBuffersExist,
    &CreateSystemBuffersGLES, &CreateTargetBuffersGLES, &CreateDepthBufferGLES, &CreateEngineBuffersGLES,
    &PreparePresentGLES, &PresentRenderbufferGLES, &DestroySurface, &DestroyEngineBuffersGLES, nullptr, nullptr,
    nullptr, nullptr};
// Differs from the table above in the api value alone. What changes between the two levels is
// decided inside the steps, by IsES3, the capability flags and null entry points.
const DisplaySurfaceSteps kStepsGLES3 = {kShellApiGLES3, &InitRenderingSurface, &SystemBuffersExist,
    &CreateSystemBuffersGLES, &CreateTargetBuffersGLES, &CreateDepthBufferGLES, &CreateEngineBuffersGLES,
    &PreparePresentGLES, &PresentRenderbufferGLES, &DestroySurface, &DestroyEngineBuffersGLES, nullptr, nullptr,
    nullptr, nullptr};
// Points at one of two constant tables, so the reference GetDisplaySurfaceStepsGLES gives stays
// valid after a later switch. Before InitRenderingGLES runs it answers the OpenGL ES 3 table.
const DisplaySurfaceSteps* s_Steps = &kStepsGLES3;
}

// The record holds an untyped pointer, so the cast is right only for a record whose api is a GLES
// one. The steps here check apiData for null before they call this; the assertion's text names the
// API but its condition covers a null apiData as well.
DisplaySurfaceGLES& GetSurfaceGLES(DisplaySurfaceRecord& surface)
{
    if (surface.api == kShellApiMetal || surface.apiData == nullptr)
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "_surface->api != apiMetal");
    return *static_cast<DisplaySurfaceGLES*>(surface.apiData);
}

// For OpenGL ES 2 the capabilities come from the device's extensions, so the device should exist
// by then: without one all three are off. On OpenGL ES 3 these features are core and are switched
// on without asking. Any other api value is reported and leaves the table and capabilities as they
// were.
void InitRenderingGLES(int32_t api)
{
    if (api != kShellApiGLES2 && api != kShellApiGLES3)
    {
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "api == apiOpenGLES2 || api == apiOpenGLES3");
        return;
    }
    ApiGLES* gl = displaygles::Api();
    if (api == kShellApiGLES3)
        SetDisplayCapabilitiesGLES(true, true, true);
    else
        SetDisplayCapabilitiesGLES(gl != nullptr && GLES::HasExtension(*gl, "GL_EXT_discard_framebuffer"),
                                   gl != nullptr && GLES::HasExtension(*gl, "GL_APPLE_framebuffer_multisample"),
                                   gl != nullptr && GLES::HasExtension(*gl, "GL_OES_packed_depth_stencil"));
    displaygles::s_Steps = api == kShellApiGLES3 ? &displaygles::kStepsGLES3 : &displaygles::kStepsGLES2;
}

const DisplaySurfaceSteps& GetDisplaySurfaceStepsGLES()
{
    return *displaygles::s_Steps;
}

bool IsDiscardFramebufferSupported()
{
    return displaygles::s_DiscardSupported;
}

bool IsPackedDepthStencilSupported()
{
    return displaygles::s_PackedDepthStencil;
}

// Discard and packed depth stay here, while multisampling goes to the setting all rendering APIs
// share, which the buffer steps read back through IsDisplayMsaaSupported.
void SetDisplayCapabilitiesGLES(bool discard, bool msaa, bool packedDepthStencil)
{
    displaygles::s_DiscardSupported = discard;
    displaygles::s_PackedDepthStencil = packedDepthStencil;
    SetDisplayMsaaSupported(msaa);
}

// glGetError hands back and clears one recorded error, and it may stem from any earlier unchecked
// call. The place printed is therefore where the error was noticed, at or after the call that
// caused it. Without a device there is nothing to ask.
void CheckGLError(const char* file, int32_t line)
{
    ApiGLES* api = displaygles::Api();
    if (api == nullptr)
        return;
    const GLenum error = api->glGetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", (unsigned)error, file, (int)line);
}

// Makes the surface's context current for the lifetime of the scope. m_Made starts as m_Previous,
// which relies on m_Previous being declared first in the class. When the record has no GLES part,
// or its context is already current, the two stay equal and neither end switches anything.
SurfaceContextScope::SurfaceContextScope(const DisplaySurfaceRecord& surface)
    : m_Previous(GetCurrentNativeGLESContext()), m_Made(m_Previous)
{
    if (surface.api == kShellApiMetal || surface.apiData == nullptr)
        return;
    m_Made = static_cast<const DisplaySurfaceGLES*>(surface.apiData)->glContext;
    if (m_Made != m_Previous)
        MakeShellGLESContextCurrent(m_Made);
}

// Puts back the context that was current at construction, so scopes can nest, as when
// RepresentMainDisplayGLES opens one around a present.
SurfaceContextScope::~SurfaceContextScope()
{
    if (m_Made != m_Previous)
        MakeShellGLESContextCurrent(m_Previous);
}

// Builds the screen-sized layer: a renderbuffer attached to its own frame buffer. It runs before
// the other create steps because it sets colorFormat, which they reuse. On a surface without
// target and multisampled buffers the destroy call below also removes the depth buffer, so the
// depth step has to run again afterwards.
void CreateSystemBuffersGLES(DisplaySurfaceRecord& surface)
{
    DestroySystemBuffersGLES(surface);
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr)
        return;
    SurfaceContextScope scope(surface);
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    gles.colorFormat = GL_RGBA8;
    api->glGenRenderbuffers(1, &gles.systemColorRenderbuffer);
    DISPLAYGLES_CHECK();
    api->glBindRenderbuffer(GL_RENDERBUFFER, gles.systemColorRenderbuffer);
    DISPLAYGLES_CHECK();
    displaygles::StoreRenderbufferFromLayer(*api, surface);
    gles.systemFramebuffer = api->GenFramebuffer();
    DISPLAYGLES_CHECK();
    GLES::BindShellFramebuffer(0, gles.systemFramebuffer);
    DISPLAYGLES_CHECK();
    api->glFramebufferRenderbuffer(displaygles::DrawTarget(), GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                   gles.systemColorRenderbuffer);
    DISPLAYGLES_CHECK();
}

// Which buffer the depth belongs to is read from the target and multisampled names, so those must
// still be set if the depth is to survive. With a 1280 x 720 target on a 1920 x 1080 screen, the
// depth hangs on the target and stays; with equal sizes and no multisampling it goes with the
// system buffers.
void DestroySystemBuffersGLES(DisplaySurfaceRecord& surface)
{
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr)
        return;
    SurfaceContextScope scope(surface);
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    api->glBindRenderbuffer(GL_RENDERBUFFER, 0);
    DISPLAYGLES_CHECK();
    GLES::BindShellFramebuffer(0, 0);
    if (gles.systemColorRenderbuffer != 0)
    {
        api->glBindRenderbuffer(GL_RENDERBUFFER, gles.systemColorRenderbuffer);
        DISPLAYGLES_CHECK();
        displaygles::ReleaseRenderbufferStorage(*api);
        api->glBindRenderbuffer(GL_RENDERBUFFER, 0);
        DISPLAYGLES_CHECK();
        displaygles::DeleteRenderbuffer(*api, gles.systemColorRenderbuffer);
    }
    // Without a target or multisampled frame buffer the depth buffer is the system one's.
    if (gles.targetFramebuffer == 0 && gles.msaaFramebuffer == 0)
        displaygles::DeleteRenderbuffer(*api, gles.depthRenderbuffer);
    displaygles::DeleteFramebuffer(*api, gles.systemFramebuffer);
}

// Makes up to two buffers, independently of each other. Equal sizes, no video cache and 1 sample
// make neither, and the engine draws straight into the system frame buffer. 1280 x 720 on a 1920 x
// 1080 screen adds a texture target; 4 samples add a multisampled buffer of the target size, with
// or without that texture.
void CreateTargetBuffersGLES(DisplaySurfaceRecord& surface)
{
    DestroyTargetBuffersGLES(surface);
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr)
        return;
    SurfaceContextScope scope(surface);
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    if (surface.targetWidth != surface.systemWidth || surface.targetHeight != surface.systemHeight ||
        surface.useVideoTextureCache != 0)
    {
        // With a video texture cache the target is the cache's texture over a pixel buffer.
        if (surface.useVideoTextureCache != 0 && (surface.videoTextureCache = CreateCVTextureCache()))
            surface.videoCacheTexture =
                CreateCacheBackedTarget(surface.videoTextureCache, surface.targetWidth, surface.targetHeight, surface.videoPixelBuffer);
        // Remembers the texture bound on the active unit, because the set-up below has to bind the
        // new one.
        GLint saved = 0;
        api->glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
        DISPLAYGLES_CHECK();
        // If the cache or its texture could not be made, videoCacheTexture is empty and an
        // ordinary texture takes its place, so the target exists either way.
        if (surface.videoCacheTexture)
            gles.targetColorTexture = GetGLTextureFromCVTextureCache(*surface.videoCacheTexture);
        else
            api->glGenTextures(1, &gles.targetColorTexture);
        DISPLAYGLES_CHECK();
        api->glBindTexture(GL_TEXTURE_2D, gles.targetColorTexture);
        DISPLAYGLES_CHECK();
        api->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        api->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        api->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        api->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        DISPLAYGLES_CHECK();
        // A cache texture already has the pixel buffer as its storage; giving it new storage here
        // would cut that tie. An ordinary texture gets room of the target size with undefined
        // contents.
        if (!surface.videoCacheTexture)
        {
            api->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, (GLsizei)surface.targetWidth, (GLsizei)surface.targetHeight, 0,
                              GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            DISPLAYGLES_CHECK();
        }
        gles.targetFramebuffer = api->GenFramebuffer();
        GLES::BindShellFramebuffer(0, gles.targetFramebuffer);
        api->glFramebufferTexture2D(displaygles::DrawTarget(), GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                    gles.targetColorTexture, 0);
        DISPLAYGLES_CHECK();
        // The device's texture-unit cache saw none of this: the saved binding goes back.
        api->glBindTexture(GL_TEXTURE_2D, (GLuint)saved);
        DISPLAYGLES_CHECK();
    }
    // Counts of 0 and 1 both mean no multisampling. The colour format set by the system step is
    // used, with GL_RGBA8 if that step has not run.
    if (IsDisplayMsaaSupported() && surface.msaaSampleCount > 1)
    {
        api->glGenRenderbuffers(1, &gles.msaaColorRenderbuffer);
        DISPLAYGLES_CHECK();
        api->glBindRenderbuffer(GL_RENDERBUFFER, gles.msaaColorRenderbuffer);
        DISPLAYGLES_CHECK();
        gles.msaaFramebuffer = api->GenFramebuffer();
        GLES::BindShellFramebuffer(0, gles.msaaFramebuffer);
        displaygles::MultisampleStorage(*api, surface, gles.colorFormat != 0 ? gles.colorFormat : GL_RGBA8);
        api->glFramebufferRenderbuffer(displaygles::DrawTarget(), GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                       gles.msaaColorRenderbuffer);
        DISPLAYGLES_CHECK();
    }
}

// Drops the texture target, the video objects and the multisampled buffer, whichever exist. The
// texture is dealt with before videoCacheTexture is reset, since that pointer tells who owns the
// name.
void DestroyTargetBuffersGLES(DisplaySurfaceRecord& surface)
{
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr)
        return;
    SurfaceContextScope scope(surface);
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    // A cache texture's name goes with the cache texture.
    if (gles.targetColorTexture != 0 && !surface.videoCacheTexture)
    {
        api->glDeleteTextures(1, &gles.targetColorTexture);
        DISPLAYGLES_CHECK();
    }
    // Cleared for a cache texture too, because PreparePresentGLES takes a name other than 0 as the
    // sign that a target has to be copied to the system buffer.
    gles.targetColorTexture = 0;
    surface.videoCacheTexture.reset();
    surface.videoPixelBuffer.reset();
    surface.videoTextureCache.reset();
    // Both the draw binding (0) and the read binding (1) are let go first, so neither is on a
    // frame buffer deleted below.
    GLES::BindShellFramebuffer(0, 0);
    GLES::BindShellFramebuffer(1, 0);
    displaygles::DeleteFramebuffer(*api, gles.targetFramebuffer);
    displaygles::DeleteRenderbuffer(*api, gles.msaaColorRenderbuffer);
    displaygles::DeleteFramebuffer(*api, gles.msaaFramebuffer);
}

// Must follow the system and target steps, whose frame buffers it attaches to. With
// noDepthAndStencil set, the old buffer is still dropped and none is made; CreateEngineBuffersGLES
// then uses a placeholder.
void CreateDepthBufferGLES(DisplaySurfaceRecord& surface)
{
    DestroyDepthBufferGLES(surface);
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr || surface.noDepthAndStencil != 0)
        return;
    SurfaceContextScope scope(surface);
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    gles.depthFormat = IsPackedDepthStencilSupported() ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    api->glGenRenderbuffers(1, &gles.depthRenderbuffer);
    DISPLAYGLES_CHECK();
    api->glBindRenderbuffer(GL_RENDERBUFFER, gles.depthRenderbuffer);
    DISPLAYGLES_CHECK();
    // Must choose multisampled storage in the same cases as the colour buffer in
    // CreateTargetBuffersGLES; mixed sample counts would make the frame buffer incomplete.
    if (IsDisplayMsaaSupported() && surface.msaaSampleCount >= 2)
        displaygles::MultisampleStorage(*api, surface, gles.depthFormat);
    else
    {
        api->glRenderbufferStorage(GL_RENDERBUFFER, gles.depthFormat, (GLsizei)surface.targetWidth,
                                   (GLsizei)surface.targetHeight);
        DISPLAYGLES_CHECK();
    }
    // The depth belongs where the engine draws: the multisampled buffer before the target, the
    // target before the system one. CreateEngineBuffersGLES uses the same order, and the two must
    // stay in step.
    const uint32_t drawn = gles.msaaFramebuffer != 0 ? gles.msaaFramebuffer
                           : gles.targetFramebuffer != 0 ? gles.targetFramebuffer
                                                         : gles.systemFramebuffer;
    GLES::BindShellFramebuffer(0, drawn);
    api->glFramebufferRenderbuffer(displaygles::DrawTarget(), GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gles.depthRenderbuffer);
    DISPLAYGLES_CHECK();
    // The one packed renderbuffer serves as stencil as well. Without packed support the format
    // holds depth alone and no stencil is attached.
    if (IsPackedDepthStencilSupported())
    {
        api->glFramebufferRenderbuffer(displaygles::DrawTarget(), GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                       gles.depthRenderbuffer);
        DISPLAYGLES_CHECK();
    }
}

void DestroyDepthBufferGLES(DisplaySurfaceRecord& surface)
{
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr)
        return;
    SurfaceContextScope scope(surface);
    displaygles::DeleteRenderbuffer(*api, GetSurfaceGLES(surface).depthRenderbuffer);
}

// Wraps the GL names in the surfaces the engine works with, and makes no GL storage itself. It
// runs after the other create steps and again whenever they change a name. The existing wrappers
// are passed in along with the new names.
void CreateEngineBuffersGLES(DisplaySurfaceRecord& surface)
{
    if (displaygles::Api() == nullptr || surface.apiData == nullptr)
        return;
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    const SurfaceSizeDesc target = displaygles::TargetDesc(surface);
    const SurfaceSizeDesc system = displaygles::SystemDesc(surface);
    // Starts from the plain case, drawing into the system buffer, and is overridden below. Either
    // texture or renderbuffer carries the colour, and the other is 0.
    uint32_t framebuffer = gles.systemFramebuffer, texture = 0, renderbuffer = gles.systemColorRenderbuffer;
    if (gles.msaaFramebuffer != 0)
        framebuffer = gles.msaaFramebuffer, texture = 0, renderbuffer = gles.msaaColorRenderbuffer;
    else if (gles.targetFramebuffer != 0)
        framebuffer = gles.targetFramebuffer, texture = gles.targetColorTexture, renderbuffer = 0;
    surface.engineColorBuffer = GLES::WrapShellBuffer(surface.engineColorBuffer, true, texture, renderbuffer, gles.colorFormat, target);
    surface.engineDepthBuffer = gles.depthRenderbuffer != 0
        ? GLES::WrapShellBuffer(surface.engineDepthBuffer, false, 0, gles.depthRenderbuffer, gles.depthFormat, target)
        : GLES::MakeShellPlaceholderSurface(surface.engineDepthBuffer, false, target);
    GLES::RegisterShellFramebuffer(surface.engineColorBuffer, surface.engineDepthBuffer, framebuffer);
    // The engine draws somewhere other than the system buffer, so that buffer needs wrappers of
    // its own as the destination of the final copy. Its depth is a placeholder, as the copy needs
    // colour only.
    if (gles.msaaFramebuffer != 0 || gles.targetFramebuffer != 0)
    {
        surface.systemColorBuffer = GLES::WrapShellBuffer(surface.systemColorBuffer, true, 0, gles.systemColorRenderbuffer,
                                                          gles.colorFormat, system);
        surface.systemDepthBuffer = GLES::MakeShellPlaceholderSurface(surface.systemDepthBuffer, false, system);
        GLES::RegisterShellFramebuffer(surface.systemColorBuffer, surface.systemDepthBuffer, gles.systemFramebuffer);
        // With both buffers the engine's colour surface is the multisampled one, so the resolved
        // texture gets a wrapper for PreparePresentGLES to copy from. With just one of them there
        // is no separate resolved texture to wrap.
        if (gles.msaaFramebuffer != 0 && gles.targetFramebuffer != 0)
            gles.resolvedColorBuffer = GLES::WrapShellBuffer(gles.resolvedColorBuffer, true, gles.targetColorTexture, 0,
                                                             gles.colorFormat, target);
        else
            GLES::DestroyShellSurface(gles.resolvedColorBuffer);
    }
    else
    {
        GLES::DestroyShellSurface(surface.systemColorBuffer);
        GLES::DestroyShellSurface(surface.systemDepthBuffer);
        GLES::DestroyShellSurface(gles.resolvedColorBuffer);
    }
}

void DestroyEngineBuffersGLES(DisplaySurfaceRecord& surface)
{
    GLES::DestroyShellSurface(surface.engineColorBuffer);
    GLES::DestroyShellSurface(surface.systemColorBuffer);
    GLES::DestroyShellSurface(surface.engineDepthBuffer);
    GLES::DestroyShellSurface(surface.systemDepthBuffer);
    if (surface.apiData != nullptr)
        GLES::DestroyShellSurface(GetSurfaceGLES(surface).resolvedColorBuffer);
}

// Brings the finished image into the system renderbuffer: resolve, screenshot, copy, then discard.
// At 4 samples, 1280 x 720 on a 1920 x 1080 screen, the samples resolve into the 1280 x 720
// texture, which is then scaled to the screen. At equal sizes without a texture they resolve
// straight into the system buffer and the copy is skipped.
void PreparePresentGLES(DisplaySurfaceRecord& surface)
{
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr)
        return;
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    // The engine's last target set-up reaches GL before its pixels are resolved or read.
    GLES::FlushShellPendingTarget();
    // Where the single-sample image ends up. Without multisampling the engine has already drawn
    // there, so the screenshot can read it in either case.
    const uint32_t resolved = gles.targetFramebuffer != 0 ? gles.targetFramebuffer : gles.systemFramebuffer;
    {
        SurfaceContextScope scope(surface);
        if (IsDisplayMsaaSupported() && surface.msaaSampleCount >= 2 && gles.msaaFramebuffer != 0)
        {
            GLES::BindShellFramebuffer(1, gles.msaaFramebuffer);
            GLES::BindShellFramebuffer(0, resolved);
            const GLenum depthStencil[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            // The resolve takes colour only, so the multisampled depth and stencil can be given up
            // before it; the colour must stay until after it.
            displaygles::Discard(*api, GL_READ_FRAMEBUFFER, depthStencil, 2);
            const GLint w = (GLint)surface.targetWidth, h = (GLint)surface.targetHeight;
            // Source and destination rectangles are equal because OpenGL ES 3 does not allow a
            // multisample resolve to scale. The scaling is left to the later copy.
            if (displaygles::IsES3(surface) || api->glResolveMultisampleFramebufferAPPLE == nullptr)
                api->glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            else
                api->glResolveMultisampleFramebufferAPPLE();
            DISPLAYGLES_CHECK();
        }
        // Taken after the resolve and before the copy and the discards, so the picture has the
        // rendering size and its contents are still defined.
        if (surface.captureAllowed != 0 && IsScreenshotRequested())
        {
            // The capture reads the resolved image: both bindings point at it.
            GLES::BindShellFramebuffer(1, resolved);
            GLES::BindShellFramebuffer(0, resolved);
            CaptureScreenshotIfRequested();
        }
    }
    NotifyFrameResolved();
    // Copies the target to the system buffer, from the resolved texture when multisampling made
    // one, else from the engine's own colour surface. If the system wrappers are absent the
    // assertion reports it and the copy is left out.
    if (gles.targetColorTexture != 0)
    {
        if (surface.systemColorBuffer == nullptr || surface.systemDepthBuffer == nullptr)
            VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        else
            GLES::BlitToShellSurfaces(gles.resolvedColorBuffer != nullptr ? gles.resolvedColorBuffer : surface.engineColorBuffer,
                                      surface.systemColorBuffer, surface.systemDepthBuffer);
    }
    // Comes last because the buffers named here have been read for the final time in this frame.
    if (IsDiscardFramebufferSupported())
    {
        SurfaceContextScope scope(surface);
        const GLenum all[3] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (gles.msaaFramebuffer != 0)
        {
            GLES::BindShellFramebuffer(1, gles.msaaFramebuffer);
            displaygles::Discard(*api, GL_READ_FRAMEBUFFER, all, 3);
        }
        if (gles.targetFramebuffer != 0)
        {
            GLES::BindShellFramebuffer(0, gles.targetFramebuffer);
            displaygles::Discard(*api, GL_FRAMEBUFFER, all, 3);
        }
        GLES::BindShellFramebuffer(0, gles.systemFramebuffer);
        // Skips the first entry, the colour: PresentRenderbufferGLES reads the system colour next,
        // and RepresentMainDisplayGLES may read it again later.
        displaygles::Discard(*api, GL_FRAMEBUFFER, all + 1, 2);
    }
    GLES::MarkShellBindingsChanged();
}

// Expects PreparePresentGLES to have filled the system renderbuffer. It opens no context scope of
// its own, so the surface's context has to be current already. For a display other than the main
// one it ends after binding the renderbuffer.
void PresentRenderbufferGLES(DisplaySurfaceRecord& surface)
{
    ApiGLES* api = displaygles::Api();
    if (api == nullptr || surface.apiData == nullptr)
        return;
    DisplaySurfaceGLES& gles = GetSurfaceGLES(surface);
    if (gles.glContext == 0 || gles.systemColorRenderbuffer == 0)
        return;
    api->glBindRenderbuffer(GL_RENDERBUFFER, gles.systemColorRenderbuffer);
    DISPLAYGLES_CHECK();
    // Only the main display's layer is shown by the host (its pbuffer or window); the layer is
    // blitted into the host's default frame buffer, scaled when their sizes differ.
    const DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    if (main == nullptr || main->GetSurface() != &surface)
        return;
    // A 1920 x 1080 layer in a 1920 x 1080 host buffer is copied pixel for pixel; in a 1280 x 720
    // one it is shrunk with linear filtering.
    const GLint w = (GLint)surface.systemWidth, h = (GLint)surface.systemHeight;
    const GLint hostWidth = GetShellGLESDrawableWidth(), hostHeight = GetShellGLESDrawableHeight();
    GLES::BindShellFramebuffer(1, gles.systemFramebuffer);
    GLES::BindShellFramebuffer(0, GetShellGLESHostFramebuffer());
    api->glBlitFramebuffer(0, 0, w, h, 0, 0, hostWidth, hostHeight, GL_COLOR_BUFFER_BIT,
                           w == hostWidth && h == hostHeight ? GL_NEAREST : GL_LINEAR);
    DISPLAYGLES_CHECK();
    // The shell's views lie over the engine's image.
    if (GfxDeviceGLES* device = GLES::GetShellSurfaceDevice())
    {
        // The views are given the host's size in pixels and the screen's size in points. They are
        // drawn after the copy, which would otherwise cover them, and before the recording, which
        // is meant to include them.
        const ShellSize screen = GetShellMainScreenPoints();
        DrawShellViewsGLES(*device, hostWidth, hostHeight, screen.width, screen.height);
        DISPLAYGLES_CHECK();
    }
    // A screen recording takes the frame as the player sees it.
    CaptureRecordedFrameGLES(*api, hostWidth, hostHeight);
    DISPLAYGLES_CHECK();
    // The swap ends the frame: the host buffer's contents need not survive it, so drawing and
    // recording have to come before.
    SwapShellGLESBuffers();
    GLES::MarkShellBindingsChanged();
}

#undef DISPLAYGLES_CHECK

// Shows the main display's last image again without preparing a new one, which works because the
// system colour is kept. The api comparison skips a surface made for another API, whose apiData
// would be of another type.
void RepresentMainDisplayGLES()
{
    const DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    DisplaySurfaceRecord* surface = main != nullptr ? main->GetSurface() : nullptr;
    if (surface == nullptr || surface->apiData == nullptr || surface->api != GetDisplaySurfaceStepsGLES().api)
        return;
    SurfaceContextScope scope(*surface);
    PresentRenderbufferGLES(*surface);
}

// Turns rasterization off or on for the main display's context and answers whether the switch was
// made; on false nothing has changed. GL_RASTERIZER_DISCARD exists from OpenGL ES 3 on, hence the
// level check.
bool DiscardMainDisplayRasterizationGLES(bool discard)
{
    const DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    DisplaySurfaceRecord* surface = main != nullptr ? main->GetSurface() : nullptr;
    GfxDeviceGLES* device = GLES::GetShellSurfaceDevice();
    // Behind the device client the frame's commands reach the context after this call, out of
    // its order: the switch would discard parts of the frames around it.
    if (surface == nullptr || surface->apiData == nullptr || surface->api != GetDisplaySurfaceStepsGLES().api ||
        !displaygles::IsES3(*surface) || device == nullptr || GetGfxThreadingMode() != kGfxThreadingModeDirect)
        return false;
    SurfaceContextScope scope(*surface);
    // The device's own record of the switch is changed together with GL, so the two agree.
    device->GetState().rasterizationDiscarded = discard;
    discard ? device->GetApi().glEnable(GL_RASTERIZER_DISCARD) : device->GetApi().glDisable(GL_RASTERIZER_DISCARD);
    return true;
}

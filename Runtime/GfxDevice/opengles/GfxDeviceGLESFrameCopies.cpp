// The GLES device's copies of the bound frame into render textures (grab passes, frame grabs),
// its depth copy, its back-buffer surfaces for the render-texture code, and property sheets
// applied over the bound program.
#include <vector>

#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/Utilities/Logging.h"

namespace framecopiesgles
{
// Has to match the RGBA8 row of the table behind GetTables().Format, because the back buffer and
// the path through CPU memory in CopyFrameToRenderTexture both rely on it.
constexpr int32_t kFormatIndexRGBA8 = 3;
// The flags that must agree before glCopyTexSubImage2D is used between different formats.
constexpr uint32_t kFormatClassFlags = kFormatGLESFloat | kFormatGLESHalf | kFormatGLESInteger;

// The GL format index of the surface's storage: its texture's, else its renderbuffer's; the
// back buffer reads as RGBA8.
int32_t SurfaceFormatIndex(const RenderSurfaceBase* surface)
{
    // A missing surface is treated like the back buffer, so the result can be used as a table
    // index without a test for failure.
    if (surface == nullptr || surface->isBackBuffer)
        return kFormatIndexRGBA8;
    const auto* gles = static_cast<const RenderSurfaceGLES*>(surface);
    if (gles->renderbuffer == 0)
        if (const TextureGLES* texture = GLES::FindTexture(surface->textureID))
            return texture->formatIndex;
    // Also reached when a texture-backed surface has no texture record; its own index is then the
    // best one known.
    return gles->formatIndex;
}

// A texture the copy program can sample: a texture-backed, non-integer colour surface.
const TextureGLES* SampleableTexture(const RenderSurfaceBase* surface, const ApiGLES& api)
{
    if (surface == nullptr || surface->isBackBuffer)
        return nullptr;
    // A renderbuffer cannot be sampled, so only surfaces without one are looked up.
    const auto* gles = static_cast<const RenderSurfaceGLES*>(surface);
    const TextureGLES* texture = gles->renderbuffer == 0 ? GLES::FindTexture(surface->textureID) : nullptr;
    if (texture == nullptr || texture->name == 0 || texture->dimension != kTexDim2D)
        return nullptr;
    // Integer textures need integer samplers in GLSL, so they are left to the other ways of
    // copying.
    return (api.GetTables().Format(texture->formatIndex).flags & kFormatGLESInteger) != 0 ? nullptr : texture;
}
} // namespace framecopiesgles

RenderSurfaceBase* GfxDeviceGLES::GetMainColorSurface() const
{
    return GetFramebuffer().GetBackBufferColor();
}

RenderSurfaceBase* GfxDeviceGLES::GetMainDepthSurface() const
{
    return GetFramebuffer().GetBackBufferDepth();
}

// Copies a rectangle of the bound colour target to the origin of the destination, by the first way
// that fits: drawing with the source as a texture, glCopyTexSubImage2D, a framebuffer blit, or a
// round trip through CPU memory. False means the arguments or the destination were unusable and no
// GL state was changed.
bool GfxDeviceGLES::CopyFrameToRenderTexture(RenderSurfaceBase* destination, RenderSurfaceBase*, int32_t x, int32_t y,
                                             int32_t width, int32_t height)
{
    using namespace framecopiesgles;
    if (destination == nullptr || destination->isBackBuffer || width <= 0 || height <= 0)
        return false;
    const TextureGLES* target = GLES::FindTexture(destination->textureID);
    if (target == nullptr || target->name == 0)
        return false;
    WaitForImageWrites(*target, MemoryBarriersGLES::kFramebuffer);
    FramebufferGLES& framebuffers = GetFramebuffer();
    framebuffers.Prepare();
    // Fetched after Prepare, together with the framebuffer name, so that both describe the same
    // target.
    RenderSurfaceBase* source = GetBoundColorSurface(0);
    const GLuint current = framebuffers.GetCurrentFramebuffer();
    const GLuint previousRead = m_Api.GetFramebufferBinding(1);
    // glCopyTexSubImage2D and glReadPixels take their pixels from the read binding, so the frame
    // has to be bound there.
    m_Api.BindFramebuffer(1, current);

    // A multisampled source is resolved into a single-sample copy of its size first.
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    const bool multisampled =
        g.maxSamples > 1 && source != nullptr &&
        (source->isBackBuffer ? m_Api.GetInteger(GL_SAMPLES) > 0 : source->sampleCount > 1);
    RenderSurfaceBase* resolved = nullptr;
    GLuint readFramebuffer = current;
    if (multisampled)
    {
        // The copy has the full size of the source rather than of the rectangle, so x and y need
        // no adjusting afterwards.
        resolved = NewColorSurface(NewTextureId(), source->width, source->height, 1, 1, TextureDimension::Tex2D,
                                   GetDefaultRenderTextureFormat(), RenderSurfaceFlags::None);
        readFramebuffer = framebuffers.GetOrCreate(FramebufferGLES::SingleColorSetup(resolved));
        m_Api.BlitFramebufferSimple(current, 1, readFramebuffer, source->width, source->height, 0);
        // Making the framebuffer and blitting can change the bindings, so they are set again:
        // drawing stays on the frame, reading moves to the resolved copy.
        m_Api.BindFramebuffer(0, current);
        m_Api.BindFramebuffer(1, readFramebuffer);
        // From here on the format is that of the resolved copy, not of the multisampled surface.
        source = resolved;
    }

    const FormatDescGLES& from = m_Api.GetTables().Format(SurfaceFormatIndex(source));
    const FormatDescGLES& to = m_Api.GetTables().Format(target->formatIndex);
    // A resolved copy is already bound for reading, so it goes straight to the framebuffer-based
    // ways.
    const TextureGLES* sampleable = multisampled ? nullptr : SampleableTexture(source, m_Api);
    if (sampleable != nullptr)
    {
        // Drawn with the copy program into the destination's framebuffer.
        const GLuint draw = framebuffers.GetOrCreate(FramebufferGLES::SingleColorSetup(destination));
        m_Api.BindFramebuffer(0, draw);
        framebuffers.GetBlitProgram().BlitRegion(*this, sampleable->width, sampleable->height, source->textureID, x, y,
                                                 width, height, 0, 0, width, height);
        // The draw binding goes back to the frame, since the caller still expects to render there.
        m_Api.BindFramebuffer(0, current);
    }
    else if (from.internalFormat == to.internalFormat || (from.flags & kFormatClassFlags) == (to.flags & kFormatClassFlags))
    {
        // glCopyTexSubImage2D writes to the texture bound on the active unit. This way is open to
        // equal formats and to those whose float, half and integer flags agree, such as two
        // fixed-point formats with none of them set.
        m_Api.BindTextureOnUnit(0, target->name, kTexDim2D);
        m_Api.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    }
    else if (g.hasBlitFramebuffer && (from.flags & kFormatGLESInteger) == (to.flags & kFormatGLESInteger))
        m_Api.BlitFramebuffer(readFramebuffer, 1,
                              framebuffers.GetOrCreate(FramebufferGLES::SingleColorSetup(destination)), 0,
                              GfxRectInt{x, y, width, height}, GfxRectInt{0, 0, width, height}, 0);
    else if (target->formatIndex == kFormatIndexRGBA8)
    {
        // Last way, for an RGBA8 destination only: glReadPixels delivers unsigned bytes, 4 per
        // pixel, which are then uploaded. A 64 x 32 rectangle needs 8192 bytes.
        std::vector<uint8_t> pixels((size_t)width * (size_t)height * 4);
        m_Api.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        m_Api.BindTextureOnUnit(0, target->name, kTexDim2D);
        m_Api.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    else
        ErrorString(FormatString("Unsupported render texture format :%d", target->formatIndex).c_str());

    // Restored before the cleanup, so the read binding no longer names the framebuffer of the
    // resolved copy.
    m_Api.BindFramebuffer(1, previousRead);
    if (resolved != nullptr)
    {
        m_Api.BindFramebuffer(0, current);
        // The id is saved first, because the record must not be read after DeleteSurface. The
        // texture was made for this call and is destroyed with it.
        const TextureID resolvedTexture = resolved->textureID;
        DeleteSurface(&resolved);
        DestroyTexture(resolvedTexture);
    }
    return true;
}

// Copies the depth of the bound frame; the depth argument supplies only the size. Without blit
// support or a created destination texture, nothing is copied and nothing is reported.
void GfxDeviceGLES::CopyDepthToTexture(RenderSurfaceBase* depth, TextureID destination)
{
    const TextureGLES* target = GLES::FindTexture(destination);
    if (depth == nullptr || target == nullptr || target->name == 0 || !GLES::GetCapsGLES().hasBlitFramebuffer)
        return;
    WaitForImageWrites(*target, MemoryBarriersGLES::kFramebuffer);
    FramebufferGLES& framebuffers = GetFramebuffer();
    framebuffers.Prepare();
    const GLuint current = framebuffers.GetCurrentFramebuffer();
    // The destination's depth-only framebuffer, for this copy.
    GLuint depthOnly = m_Api.GenFramebuffer();
    // GL_FRAMEBUFFER in the next call means the draw binding, so the new framebuffer has to be
    // bound there before the texture is attached.
    m_Api.BindFramebuffer(0, depthOnly);
    m_Api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target->name, 0);
    // Both rectangles are equal because depth is copied without scaling, so the destination must
    // be at least as large as the depth surface. The last argument is 1 for depth, where the
    // colour copies pass 0.
    m_Api.BlitFramebuffer(current, 1, depthOnly, 0, GfxRectInt{0, 0, depth->width, depth->height},
                          GfxRectInt{0, 0, depth->width, depth->height}, 1);
    GLuint replacement = current;
    // The framebuffer is still bound for drawing, so the frame is handed over as its replacement
    // and then bound again.
    m_Api.DeleteFramebuffer(depthOnly, replacement);
    m_Api.BindFramebuffer(0, current);
}

void GfxDeviceGLES::ApplyPropertySheetCopy(const ShaderPropertySheet& sheet)
{
    if (m_BoundProgram == nullptr)
        return;
    // The sheet's values for the bound program, uploaded over what it has.
    ReadShaderPropertySheet(
        sheet,
        [](const ShaderPropertyReader& reader, void* user) {
            // The lambda captures nothing and gets the device through the user pointer. The bound
            // program was tested above, so it can be dereferenced here.
            auto* device = static_cast<GfxDeviceGLES*>(user);
            GlslGpuProgramGLES& program = *device->m_BoundProgram;
            dynamic_array<uint8_t>& overrides = device->m_PropertyOverrides;
            // The array is a member reused between calls, so it is emptied first; otherwise values
            // from an earlier sheet would be applied again.
            overrides.resize_uninitialized(0);
            program.GetParameters().PrepareOverrides(reader, overrides);
            // Same path as in BindProgramsOnDeviceThread: values first, then the textures that
            // follow them, if Apply returned any. The buffer section is not read here.
            if (const uint8_t* textures = program.Apply(*device, overrides.data()))
                ProgramParameterSet::BindTexture(textures, *device, 0);
        },
        this);
}

// Framebuffer blits and the completeness report.
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Runtime/Utilities/Logging.h"

namespace framebuffersgles
{
// Only the multisample label carries the GL_FRAMEBUFFER_ prefix, so a log search has to allow for
// both forms. A status of 0, which GL returns when the check itself fails, ends in the default
// case.
const char* StatusName(GLenum status)
{
    switch (status)
    {
    case 0x8CD6: return "INCOMPLETE_ATTACHMENT";
    case 0x8CD7: return "INCOMPLETE_MISSING_ATTACHMENT";
    case 0x8CD9: return "INCOMPLETE_DIMENSIONS";
    case 0x8CDA: return "INCOMPLETE_FORMATS";
    case 0x8CDB: return "INCOMPLETE_DRAW_BUFFER";
    case 0x8CDC: return "INCOMPLETE_READ_BUFFER";
    case 0x8CDD: return "UNSUPPORTED";
    case 0x8D56: return "GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE";
    default: return "unknown error";
    }
}

// Any type other than a renderbuffer or texture prints as GL_NONE, including the default
// framebuffer's own attachment type.
const char* AttachmentTypeName(GLint type)
{
    return type == GL_RENDERBUFFER ? "GL_RENDERBUFFER" : (type == GL_TEXTURE ? "GL_TEXTURE" : "GL_NONE");
}
}

// Copies sourceRect to destinationRect and leaves both framebuffer slots as it found them. Slot 0
// is the draw binding and slot 1 the read binding. The intermediate framebuffer is touched only
// for a scaled multisample blit without hasBlitScaled; it then has to cover sourceRect, because
// the resolve writes at the source coordinates.
void ApiGLES::BlitFramebuffer(GLuint source, int32_t readIndex, GLuint destination, GLuint intermediate,
                              const GfxRectInt& sourceRect, const GfxRectInt& destinationRect, int32_t maskIndex)
{
    const DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    const GLuint savedDraw = m_Framebuffers[0];
    const GLuint savedRead = m_Framebuffers[1];
    // GL_SAMPLES describes the framebuffer bound for drawing, so the source sits in the draw slot
    // for this one query.
    BindFramebuffer(0, source);
    const GLint samples = GetInteger(GL_SAMPLES);
    if (g.bindBothFramebuffersForBlit)
    {
        BindFramebuffer(1, savedRead);
        BindFramebuffer(0, savedDraw);
    }
    const bool scaled =
        sourceRect.width != destinationRect.width || sourceRect.height != destinationRect.height;
    // Equal sizes need no filtering. For 1920x1080 to 960x540, a source with 0 samples gets
    // GL_LINEAR, and one with 4 samples gets the scaled resolve filter, which is passed to GL only
    // when hasBlitScaled is set.
    const GLenum filter = !scaled ? GL_NEAREST : (samples > 0 ? 0x90BB /* GL_SCALED_RESOLVE_FASTEST_EXT */ : GL_LINEAR);
    const GLbitfield mask = GLES::TranslateBlitMask(maskIndex);

    // The read buffer belongs to the framebuffer bound for reading, so it is saved before source
    // takes that slot. Restoring it matters when source was already the read framebuffer.
    const GLint savedReadBuffer = GetInteger(GL_READ_BUFFER);
    BindFramebuffer(1, source);
    // Index 1 leaves the read buffer alone. Framebuffer 0 has no colour attachments to select,
    // hence GL_BACK.
    if (readIndex != 1)
        glReadBuffer(source == 0 ? GL_BACK : GLES::TranslateColorBuffer(readIndex));
    const GfxRectInt& s = sourceRect;
    const GfxRectInt& d = destinationRect;
    // A plain GL blit from a multisampled source must keep the rectangle size, so this path
    // resolves 1:1 into the intermediate first and scales the single-sampled result in a second
    // blit.
    if (scaled && samples > 0 && !g.hasBlitScaled)
    {
        BindFramebuffer(0, intermediate);
        glBlitFramebuffer(s.x, s.y, s.x + s.width, s.y + s.height, s.x, s.y, s.x + s.width, s.y + s.height, mask,
                          GL_NEAREST);
        BindFramebuffer(1, intermediate);
        BindFramebuffer(0, destination);
        glBlitFramebuffer(s.x, s.y, s.x + s.width, s.y + s.height, d.x, d.y, d.x + d.width, d.y + d.height, mask,
                          GL_LINEAR);
    }
    else
    {
        BindFramebuffer(0, destination);
        glBlitFramebuffer(s.x, s.y, s.x + s.width, s.y + s.height, d.x, d.y, d.x + d.width, d.y + d.height, mask,
                          filter);
    }
    BindFramebuffer(1, savedRead);
    if (readIndex != 1)
        glReadBuffer((GLenum)savedReadBuffer);
    BindFramebuffer(0, savedDraw);
}

// Passing 0 as the intermediate works because both rectangles are the same, so the scaled path
// cannot be taken. Without blit support the call does nothing.
void ApiGLES::BlitFramebufferSimple(GLuint source, int32_t readIndex, GLuint destination, int32_t width,
                                    int32_t height, int32_t maskIndex)
{
    if (!GLES::GetCapsGLES().hasBlitFramebuffer)
        return;
    const GfxRectInt rect = {0, 0, width, height};
    BlitFramebuffer(source, readIndex, destination, 0, rect, rect, maskIndex);
}

// The return value does not depend on report, which only adds the console text. The attachment
// queries read the bound framebuffer, so they have to run before the previous one is put back.
bool ApiGLES::CheckFramebufferStatus(GLuint framebuffer, bool report)
{
    const GLuint previous = m_Framebuffers[0];
    BindFramebuffer(0, framebuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const bool complete = status == GL_FRAMEBUFFER_COMPLETE;
    if (!complete && report)
    {
        core::string text = FormatString("Framebuffer fail: %s\nDetailed description:\n", framebuffersgles::StatusName(status));
        // The name is asked for only when something is attached. Clearing it first matters because
        // type and name are reused for each attachment point, and an empty point would otherwise
        // print the name found before it.
        const auto attachment = [this](GLenum point, GLint& type, GLint& name) {
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
            name = 0;
            if (type != GL_NONE)
                glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        };
        GLint type = GL_NONE, name = 0;
        // Attachment points past the device limit are not valid to query, so the limit bounds the
        // loop.
        const int32_t colors = m_Caps->maxColorRenderTargets;
        for (int32_t i = 0; i < colors; ++i)
        {
            attachment(GL_COLOR_ATTACHMENT0 + i, type, name);
            if (name != 0)
                text += FormatString("GL_COLOR_ATTACHMENT%d Type:%s Value:%d\n", i,
                                     framebuffersgles::AttachmentTypeName(type), name);
        }
        attachment(GL_DEPTH_ATTACHMENT, type, name);
        if (name != 0)
            text += FormatString("GL_DEPTH_ATTACHMENT Type:%s Value:%d\n", framebuffersgles::AttachmentTypeName(type), name);
        attachment(GL_STENCIL_ATTACHMENT, type, name);
        if (name != 0)
            text += FormatString("GL_STENCIL_ATTACHMENT Type:%s Value:%d\n", framebuffersgles::AttachmentTypeName(type),
                                 name);
        PrintConsole("%s", text.c_str());
    }
    BindFramebuffer(0, previous);
    return complete;
}

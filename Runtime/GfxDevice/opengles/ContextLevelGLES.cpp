/*
 * Maps context levels to display names and to renderers, and renderers back to levels. The
 * functions keep no state; the display name depends on the command line as well as on the level.
 * The two renderer mappings are not full inverses, because several levels share one renderer and
 * the legacy level 5 gives the null renderer.
 */
#include "Runtime/GfxDevice/opengles/ContextLevelGLES.h"

#include "Runtime/Utilities/CommandLine.h"

namespace
{
struct ContextLevelNames
{
    const char* normal;
    const char* clamped;
};

// Rows follow the ContextLevel values 1 to 13, so a new level needs its row at the matching place.
const ContextLevelNames kContextLevelNames[] = {
    {" <OpenGL ES 2.0>", " <OpenGL ES 2.0 (no extensions)>"},
    {" <OpenGL ES 3.0>", " <OpenGL ES 3.0 (no extensions)>"},
    {" <OpenGL ES 3.1>", " <OpenGL ES 3.1 (no extensions)>"},
    {" <OpenGL ES 3.1 AEP>", " <OpenGL ES 3.1 AEP (no extensions)>"},
    {" <OpenGL 2.1 (deprecated)>", " <OpenGL 2.1 (deprecated)>"},
    {" <OpenGL 3.2>", " <OpenGL 3.2 (no extensions)>"},
    {" <OpenGL 3.3>", " <OpenGL 3.3 (no extensions)>"},
    {" <OpenGL 4.0>", " <OpenGL 4.0 (no extensions)>"},
    {" <OpenGL 4.1>", " <OpenGL 4.1 (no extensions)>"},
    {" <OpenGL 4.2>", " <OpenGL 4.2 (no extensions)>"},
    {" <OpenGL 4.3>", " <OpenGL 4.3 (no extensions)>"},
    {" <OpenGL 4.4>", " <OpenGL 4.4 (no extensions)>"},
    {" <OpenGL 4.5>", " <OpenGL 4.5 (no extensions)>"},
};
}

const char* GLES::GetContextLevelName(ContextLevel level)
{
    if (level < kGLES20 || level > kGL45)
        return " <OpenGL>";
    // Level 0 has no row, hence the minus one: kGLES30 is 2 and reads row 1.
    const ContextLevelNames& names = kContextLevelNames[level - 1];
    return HasCommandLineArgument("force-clamped") ? names.clamped : names.normal;
}

ContextLevel GLES::ContextLevelForRenderer(GfxDeviceRenderer renderer, int32_t shellAPICode)
{
    switch (renderer)
    {
        case GfxDeviceRenderer::OpenGLES20: return kGLES20;
        case GfxDeviceRenderer::OpenGLES3x:
            // Code 2 gives kGLES20, 3 gives kGLES30 and 5 gives kGLES31AEP. Other codes ask for
            // the highest ES level, which InitCapsGLES can lower to what the driver has.
            return shellAPICode >= 2 && shellAPICode <= 5 ? (ContextLevel)(shellAPICode - 1) : kGLES31AEP;
        case GfxDeviceRenderer::OpenGLCore: return kGL45;
        default: return kGLContextNone;
    }
}

GfxDeviceRenderer GLES::RendererForContextLevel(ContextLevel level)
{
    if (level == kGLES20)
        return GfxDeviceRenderer::OpenGLES20;
    if (level >= kGLES30 && level <= kGLES31AEP)
        return GfxDeviceRenderer::OpenGLES3x;
    if (IsDesktopCoreLevel(level))
        return GfxDeviceRenderer::OpenGLCore;
    return GfxDeviceRenderer::Null;
}

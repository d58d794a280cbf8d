// The GL context levels every GLES file tests: 1..4 are OpenGL ES, 5 legacy desktop GL 2.1,
// 6..13 the core-profile desktop levels.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum ContextLevel : int32_t
{
    kGLContextNone = 0,
    kGLES20 = 1,
    kGLES30 = 2,
    kGLES31 = 3,
    kGLES31AEP = 4,
    kGL21 = 5,
    kGL32 = 6,
    kGL33 = 7,
    kGL40 = 8,
    kGL41 = 9,
    kGL42 = 10,
    kGL43 = 11,
    kGL44 = 12,
    kGL45 = 13,
};

namespace GLES
{
inline bool IsESLevel(ContextLevel level)
{
    return level >= kGLES20 && level <= kGLES31AEP;
}
inline bool IsDesktopCoreLevel(ContextLevel level)
{
    return level >= kGL32 && level <= kGL45;
}
// The display name printed with the creation line (" <OpenGL ES 3.0>"); with "force-clamped"
// on the command line the "(no extensions)" form.
const char* GetContextLevelName(ContextLevel level);
// The level a device of the renderer is created at: ES 2 gives level 1; ES 3 gives the
// shell's API code minus one for codes 2..5, else level 4; desktop core gives 4.5; any
// other renderer none.
ContextLevel ContextLevelForRenderer(GfxDeviceRenderer renderer, int32_t shellAPICode);
// The renderer a device at the level reports: 1 ES 2, 2..4 ES 3, 6..13 desktop core; the
// null renderer for level 0 and the legacy level 5.
GfxDeviceRenderer RendererForContextLevel(ContextLevel level);
}

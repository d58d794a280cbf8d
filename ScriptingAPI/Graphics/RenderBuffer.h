// VornaEngine.RenderBuffer: one surface of a render texture as scripts pass it around: the
// texture's instance ID and the surface's handle, both zero for no texture.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
struct RenderBuffer
{
    int32_t m_RenderTextureInstanceID;
    void* m_BufferPtr;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::RenderBuffer)

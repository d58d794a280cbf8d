/*
 * Holds one borrowed pointer to the installed codec table, which must outlive its use here.
 */
#include "Runtime/GfxDevice/opengles/TextureCodecGLES.h"

namespace texturecodecgles
{
const TextureCodecGLES* s_Codec = nullptr;
}

namespace GLES
{
void SetTextureCodec(const TextureCodecGLES* codec)
{
    texturecodecgles::s_Codec = codec;
}

const TextureCodecGLES* GetTextureCodec()
{
    return texturecodecgles::s_Codec;
}
}

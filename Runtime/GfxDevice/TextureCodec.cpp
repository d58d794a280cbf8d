/*
 * Holds a borrowed pointer to the codec table, which must outlive its installation.
 */
#include "Runtime/GfxDevice/TextureCodec.h"

namespace texturecodec
{
const TextureCodec* s_Codec = nullptr;
}

void SetTextureCodec(const TextureCodec* codec)
{
    texturecodec::s_Codec = codec;
}

const TextureCodec* GetTextureCodec()
{
    return texturecodec::s_Codec;
}

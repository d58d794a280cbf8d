/*
 * Paints the checker into the texture's largest level on the CPU, derives the smaller levels from
 * it and stores the result with the scene's shared assets.
 */
#include "Tools/ContentBuilder/Fixtures/TextureContent.h"

#include <cstring>

#include "Runtime/Graphics/Texture2D.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

bool AddGroundCheckerTexture(SceneContent& scene)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kGroundCheckerName);
    if (!texture.Allocate(kGroundCheckerSize, kGroundCheckerSize, kTexFormatRGBA32, kTextureAllocateMipChain, 1, -1, nullptr))
        return false;
    ImageView level;
    if (!texture.GetWritableImageView(0, 0, level))
        return false;
    for (int32_t y = 0; y < kGroundCheckerSize; ++y)
        for (int32_t x = 0; x < kGroundCheckerSize; ++x)
        {
            // Squares whose indices add up to an even number are light: pixel (8, 0) gives 1 + 0,
            // dark, and (8, 8) gives 1 + 1, light.
            const bool light = ((x / kGroundCheckerSquare) + (y / kGroundCheckerSquare)) % 2 == 0;
            const ColorRGBA32 color = light ? kGroundCheckerLight : kGroundCheckerDark;
            std::memcpy(level.GetRowPtr(y) + x * 4, &color, 4);
        }
    // Must follow the painting, since the smaller levels are computed from the pixels written
    // above.
    texture.RebuildMipMaps();
    return scene.AddSharedAsset(texture);
}

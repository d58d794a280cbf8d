/*
 * Packs the sprite looks into shelves, paints them texel by texel and wraps the result in a
 * texture and a material. The layout is worked out first and passed in, so that the painter and
 * the sprite table of the scenes agree on each position. The layout points at the looks instead of
 * copying them, which relies on the look list staying in place. An empty layout means that packing
 * failed, and no texture is drawn from it.
 */
#include "Tools/ContentBuilder/Assets/GameAtlasContent.h"

#include <algorithm>
#include <cstring>

#include "Game/GameNames.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/GameAtlasLooks.h"
#include "Tools/ContentBuilder/Assets/StreamedTextureContent.h"
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

namespace gameatlascontent
{
constexpr int32_t kSize = GameNames::Atlas::kTextureSize;
const char* const kAssetsFile = "globalgamemanagers.assets";

Texture2D* DrawTexture(const std::vector<GameAtlasSprite>& layout)
{
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName(kGameAtlasTextureName);
    ImageView level;
    if (!texture.Allocate(kSize, kSize, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    // Cleared row by row through GetRowPtr, which makes no assumption that rows follow each other
    // without gaps. The padding keeps these zeros.
    for (int32_t row = 0; row < kSize; ++row)
        std::memset(level.GetRowPtr(row), 0, size_t(kSize) * 4);
    for (const GameAtlasSprite& sprite : layout)
        for (int32_t y = 0; y < sprite.look->height; ++y)
        {
            // Image rows run from the bottom; the atlas counts from the top.
            uint8_t* row = level.GetRowPtr(kSize - 1 - (sprite.y + y));
            for (int32_t x = 0; x < sprite.look->width; ++x)
            {
                // Texels outside the shape are copied as well, because they carry the sprite's
                // colour at zero alpha.
                const ColorRGBA32 texel = PaintGameSprite(*sprite.look, x, y);
                std::memcpy(row + (sprite.x + x) * 4, &texel, 4);
            }
        }
    texture.SetFilterMode(kTexFilterBilinear);
    texture.SetWrapMode(kTexWrapClamp);
    return &texture;
}
}

std::vector<GameAtlasSprite> LayOutGameAtlas()
{
    using namespace gameatlascontent;
    std::vector<const GameSpriteLook*> order;
    for (const GameSpriteLook& look : GetGameSpriteLooks())
        order.push_back(&look);
    // Stable, so looks of equal height keep their list order and the same list packs the same way
    // each time.
    std::stable_sort(order.begin(), order.end(), [](const GameSpriteLook* a, const GameSpriteLook* b) { return a->height > b->height; });

    std::vector<GameAtlasSprite> layout;
    // x and shelfTop mark where the next sprite's top left corner goes. Two sprites 96 wide on the
    // first shelf sit at x 2 and 100, and if 96 is also the shelf's height, the next shelf starts
    // at y 2 + 96 + 2 = 100.
    int32_t x = kGameAtlasPadding, shelfTop = kGameAtlasPadding, shelfHeight = 0;
    for (const GameSpriteLook* look : order)
    {
        // The padding to the right of the sprite has to fit too, otherwise a new shelf is opened.
        if (x + look->width + kGameAtlasPadding > kSize)
        {
            shelfTop += shelfHeight + kGameAtlasPadding;
            x = kGameAtlasPadding;
            shelfHeight = 0;
        }
        // Tested after the wrap: the first part catches a sprite too wide even for an empty shelf,
        // the second one that would run past the bottom. One misfit gives up the whole layout, not
        // just that sprite.
        if (look->width + 2 * kGameAtlasPadding > kSize || shelfTop + look->height + kGameAtlasPadding > kSize)
        {
            ErrorString(FormatString("The game's UI atlas has no room for the sprite '%s'.", look->name).c_str());
            return {};
        }
        layout.push_back({look, x, shelfTop});
        x += look->width + kGameAtlasPadding;
        shelfHeight = std::max(shelfHeight, look->height);
    }
    return layout;
}

Material* AddGameAtlasTexture(ContentBuild& build, const std::vector<GameAtlasSprite>& layout)
{
    using namespace gameatlascontent;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kUIColoredShaderName) : nullptr;
    // The shader and the layout are checked first, so no texture object is produced when either is
    // missing.
    Texture2D* texture = shader != nullptr && !layout.empty() ? DrawTexture(layout) : nullptr;
    if (texture == nullptr)
    {
        ErrorString(FormatString("The game's UI atlas could not be drawn (its sprites, texture and shader '%s').", kUIColoredShaderName).c_str());
        return nullptr;
    }
    // The game's largest texture: the player streams its pixels instead of keeping a copy.
    if (!StreamTexturePixels(build, kAssetsFile, *texture))
        return nullptr;
    Material& material = ProduceContentObject<Material>();
    material.SetName(kGameAtlasMaterialName);
    material.SetShader(shader);
    material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(texture->GetInstanceID());
    // The material is returned only if both objects were added, and the texture it refers to goes
    // in first.
    return build.Add(kAssetsFile, *texture) && build.Add(kAssetsFile, material) ? &material : nullptr;
}

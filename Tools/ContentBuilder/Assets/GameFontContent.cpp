/*
 * Builds one of the two dynamic fonts and adds its texture, material and font object, in that
 * order, to the same asset file.
 */
#include "Tools/ContentBuilder/Assets/GameFontContent.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Tools/ContentBuilder/Assets/DynamicFontContent.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"

TextRenderingPrivate::Font* AddGameFont(ContentBuild& build, bool bold)
{
    const char* const file = "globalgamemanagers.assets";
    const DynamicFontObjects made =
        MakeDynamicFont(bold ? kGameBoldFontName : kGameFontName, bold ? kGameBoldFontFile : kGameFontFile, kGameFontFamily, kGameFontSize);
    // The chain stops at the first failure, so objects already added stay in the build although
    // the caller gets null.
    const bool placed = made.font != nullptr && build.Add(file, *made.texture) && build.Add(file, *made.material) && build.Add(file, *made.font);
    return placed ? made.font : nullptr;
}

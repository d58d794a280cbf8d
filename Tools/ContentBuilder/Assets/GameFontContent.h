// The game's two dynamic fonts, DejaVu Sans and DejaVu Sans Bold (Debian's fonts-dejavu-core),
// each with its texture and material, kept with the global managers' assets.
#pragma once

#include <cstdint>

class ContentBuild;
namespace TextRenderingPrivate
{
class Font;
}

constexpr const char* kGameFontName = "GameFont";
constexpr const char* kGameBoldFontName = "GameFontBold";
constexpr const char* kGameFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kGameBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kGameFontFamily = "DejaVu Sans";
constexpr int32_t kGameFontSize = 32;

// The regular or the bold font, placed; null after a logged error.
TextRenderingPrivate::Font* AddGameFont(ContentBuild& build, bool bold);

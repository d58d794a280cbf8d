// The title's area tiles show a picture of each area's course as the game draws it. The builder
// makes them at build time: a first build of the data folder by a builder of its own (a second
// build in one process is several times slower), then the player on it (headless, on the
// engine's GLES device and the virtual clock) starts each area's riding scene and stores a frame
// of it without its UI layer, drawing only that frame and the two before it; the pictures become
// textures of the title's scene in the build that follows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Utilities/EngineString.h"

class Texture2D;

// The picture's size in pixels (the tiles' proportions).
inline constexpr int32_t kAreaPictureWidth = 512;
inline constexpr int32_t kAreaPictureHeight = 256;

// The texel rows of the picture's level that the game's screen shows a tile's picture at (its
// second: the tile draws it at a little over half its size).
inline constexpr int32_t kAreaPictureShownRows = kAreaPictureHeight / 2;

// A sprite drawn over a picture, glazed into it instead: a solid white sprite of `texelsAcross` ×
// `texelsDown` in the game's atlas (bilinear, its edges fading into the atlas's clear padding),
// tinted and blended with the colour, across the picture's width from `from` to `to` of its height
// (0 at its bottom, 1 at its top). The part from `glazedFrom` to `glazedTo` is glazed (its ends on
// rows of the shown level, where the screen's rows change texel row too, so that the rest of the
// sprite drawn over the picture meets the glaze row for row). A strip of the picture under the
// sprite is drawn twice; glazed into the picture it is drawn once.
struct AreaPictureGlaze
{
    float from;
    float to;
    float glazedFrom;
    float glazedTo;
    int32_t texelsAcross;
    int32_t texelsDown;
    ColorRGBAf colour;
};

// The builder at the path builds the game without the pictures (its builderArguments) into the
// work folder, then the players at the path render its area scenes side by side into PNGs there;
// the files in area order, or false after a logged error (a program missing or failing, or a
// picture missing).
bool RenderAreaPictures(const core::string& builderPath, const std::vector<std::string>& builderArguments, const core::string& playerPath,
                        const core::string& workFolder, std::vector<core::string>& outFiles);

// The pictures the title's tiles show in the builds that follow (none: the tiles show none).
void SetAreaPictureFiles(const std::vector<core::string>& files);
bool HasAreaPictures();
const std::vector<core::string>& GetAreaPictureFiles();
// Area n's picture (1-based) as a texture made from its file, with the glazes over it; null after
// a logged error.
Texture2D* MakeAreaPicture(int32_t area, const std::vector<AreaPictureGlaze>& glazes);

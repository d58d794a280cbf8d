// Large textures of the build keep their pixels in a stream file beside their assets file
// ("<assets file>.resS"): the player reads and uploads them through the asynchronous upload
// queue instead of holding a copy in memory.
#pragma once

class ContentBuild;
class Texture2D;

// Moves the texture's pixels to the stream file of the assets file it is placed in. False
// (logged) when the texture has no pixels to move.
bool StreamTexturePixels(ContentBuild& build, const char* assetsFile, Texture2D& texture);

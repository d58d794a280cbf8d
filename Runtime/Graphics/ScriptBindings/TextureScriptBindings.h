// Engine side of VornaEngine.Texture's and VornaEngine.Texture2D's internal calls, each a group
// of the build's internal-call list.
#pragma once

#include <cstdint>

void RegisterTextureBindings();
void RegisterTexture2DBindings();

// Whether scripts may read the screen back into a texture (on until something revokes it).
bool IsScriptScreenReadAllowed();
void SetScriptScreenReadAllowed(bool allowed);

// A float rectangle coordinate as the integer the texture reads: truncated toward zero, NaN as 0,
// values past the integer range saturated.
int32_t TruncateReadPixelsCoordinate(float value);

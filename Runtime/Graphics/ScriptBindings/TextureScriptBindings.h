// Engine side of VornaEngine.Texture's, VornaEngine.Texture2D's, VornaEngine.Texture3D's and
// VornaEngine.RenderTexture's internal calls, each a group of the build's internal-call list.
#pragma once

#include <cstdint>

class Texture;

void RegisterTextureBindings();
void RegisterTexture2DBindings();
void RegisterTexture3DBindings();
void RegisterRenderTextureBindings();

// The VornaException of a pixel call on a texture that no longer keeps its CPU copy.
[[noreturn]] void RaiseTextureNotReadable(const Texture& texture);
// The VornaException of a script-made texture the allocator refused (it logged why).
[[noreturn]] void RaiseTextureCreationFailed();

// Whether scripts may read the screen back into a texture (on until something revokes it).
bool IsScriptScreenReadAllowed();
void SetScriptScreenReadAllowed(bool allowed);

// A float rectangle coordinate as the integer the texture reads: truncated toward zero, NaN as 0,
// values past the integer range saturated.
int32_t TruncateReadPixelsCoordinate(float value);

// A script's depth-buffer bits as the render texture's depth format: below 1 none, up to 16 the
// 16-bit format, above that the 24-bit one.
int32_t ScriptDepthBitsToDepthFormat(int32_t bits);

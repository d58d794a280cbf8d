// Full-screen blits: a source texture drawn over the unit quad into a destination render texture
// (null: the back buffer) through one or all passes of a material, under full-screen matrices
// that are put back on every exit. The copy material comes from "Hidden/BlitCopy".
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"

class Material;
class RenderTexture;
class Shader;
class SharedMaterialData;
class Texture;
struct RenderSurfaceBase;
struct ShaderPassContext;

// Without a source but with a destination, grabs the frame (the current camera's target
// rectangle, else the destination's size) into the destination; otherwise copies through the
// copy material's passes.
void Blit(ShaderPassContext& context, Texture* source, RenderTexture* destination);
// Pass -1 draws every pass; a pass outside the material's logs and draws nothing. The scale and
// offset go to "_MainTex" only when they are not (1, 1) and (0, 0).
void BlitWithMaterial(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material, int32_t pass,
                      bool setRenderTarget, int32_t face, const Vector2f& scale, const Vector2f& offset);
// A recorded material state: its sheet, its keywords OR-ed into the context's for the draw, and
// its state key, over the passes of the shader's active sub-shader.
void BlitWithMaterialImpl(ShaderPassContext& context, Texture* source, RenderTexture* destination, const SharedMaterialData& state,
                          Shader& shader, int32_t pass, bool setRenderTarget, int32_t face);
// Every pass with one texture coordinate set per tap: the offsets are in texels; "_BlurOffsets"
// carries the first one (zero without taps) and the flip.
void BlitMultiTap(ShaderPassContext& context, Texture* source, RenderTexture* destination, Material& material, int32_t tapCount,
                  const Vector2f* offsets, int32_t face);
// "_MainTex" of a material that has it becomes the texture, unscaled.
void SetBlitSourceOnMaterial(Material* material, Texture* texture);
// Made on first use and kept; null (logged) while its shader is missing, so the next call tries again.
Material* GetBlitCopyMaterial();

// The surfaces binding the texture means (the device's main ones for null); inside an image
// filter, the stage's destination keeps the stage source's depth. False when the texture
// cannot be created.
bool GetRenderTextureSurfaces(RenderTexture* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
// Device surface flag 4 on both when the colour surface has 2 or more samples.
void MarkMultisampledSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// Binds the texture's surfaces (marked when multisampled on a device that resolves them).
void ActivateBlitTarget(RenderTexture* texture, uint32_t flags, int32_t face);
// Whether the device renders into multisampled intermediate textures, and resolves their depth too.
bool SupportsMultisampledIntermediates();
bool SupportsMultisampledDepthResolve();

// Textured screen rectangles with optional nine-slice borders, drawn from a dynamic-buffer chunk
// in the device's current matrices: the immediate-mode GUI's backgrounds and images and scripts'
// Graphics.DrawTexture. Without a material the internal "Hidden/Internal-GUITexture" one is used.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rect.h"

class DynamicVBO;
class Material;
class Texture;
struct DynamicVBOChunkHandle;
struct VertexInputBindings;

// source: texture coordinates (u, v, width, height); borders in pixels, scaled by borderScale.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& source, int32_t left, int32_t right, int32_t top,
                    int32_t bottom, ColorRGBA32 color, float borderScale, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    ColorRGBA32 color, Material* material);

// The "_MainTex" scale a GUI texture draw uses: (1, 1) unless the texture is 2D with a
// non-power-of-two image that the device holds padded (then the image's share of the allocation).
void GetGUITextureScale(const Texture& texture, float& scaleX, float& scaleY);
// The internal material, made on first use (hide flags 61).
Material* GetGUITextureMaterial();

// A 4 x 4 grid of 24-byte vertices (position, colour, uv; row by row, z 0) and the 54 indices of
// its nine cells, written into a released chunk; false when no chunk could be had.
bool WriteGUITextureGrid(DynamicVBO& vbo, const float (&xs)[4], const float (&us)[4], const float (&ys)[4], const float (&vs)[4],
                         ColorRGBA32 color, DynamicVBOChunkHandle& chunk);
// Draws a GUI-texture chunk with the pass's bindings.
void DrawGUITextureChunk(DynamicVBO& vbo, const DynamicVBOChunkHandle& chunk, const VertexInputBindings& bindings);

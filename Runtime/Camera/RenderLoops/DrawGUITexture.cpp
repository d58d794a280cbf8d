/*
 * Draws a textured rectangle by writing its vertices into a chunk of the device's dynamic buffer,
 * setting the texture on a material and drawing that chunk once for each pass that can be applied.
 * The rectangle becomes a single quad, or a 4 x 4 vertex grid as soon as one border is non-zero.
 * The shorter overloads forward to the full one with the whole texture as source.
 */
#include "Runtime/Camera/RenderLoops/DrawGUITexture.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/Logging.h"

namespace drawguitexture
{
// Position, colour, first texture coordinate: 24 bytes.
constexpr uint32_t kChannelMask = 13;
StaticVertexFormat s_VertexFormat(kChannelMask);
// Kept as an instance ID, not a pointer, so a material that no longer exists is noticed by the
// lookup and made again; 0 stands for none.
int32_t s_Material = 0;

struct Vertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
// The chunk is requested with this size as its stride, so padding or a new field would no longer
// match the channel mask.
static_assert(sizeof(Vertex) == 24, "the GUI texture vertex is 24 bytes");

// Clearing the lowest set bit leaves 0 only for a power of two: 8 & 7 is 0, 6 & 5 is 4. Zero and
// negative sizes are rejected first.
bool IsPowerOfTwo(int32_t value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Both sizes are shifted down by the skipped mips before dividing: 100 of 128 with one skipped
// level is 50 / 64 = 0.78125. An allocation shifted down to nothing yields 1 and avoids a division
// by zero.
float ShareOf(int32_t image, int32_t allocated, int32_t skip)
{
    const int32_t divisor = allocated >> skip;
    return divisor < 1 ? 1.0f : float(image >> skip) / float(divisor);
}

// Nine cells of a 4 x 4 grid, row by row.
void WriteGridIndices(uint16_t* indices)
{
    for (uint16_t row = 0; row < 3; ++row)
        for (uint16_t column = 0; column < 3; ++column)
        {
            // The index of the cell's first corner; the next row starts 4 further on. Row 1,
            // column 2 gives 6 and the triangles 6, 10, 7 and 7, 10, 11.
            const uint16_t i = uint16_t(4 * row + column);
            const uint16_t cell[6] = {i, uint16_t(i + 4), uint16_t(i + 1), uint16_t(i + 1), uint16_t(i + 4), uint16_t(i + 5)};
            std::memcpy(indices, cell, sizeof(cell));
            indices += 6;
        }
}
}

Material* GetGUITextureMaterial()
{
    using namespace drawguitexture;
    if (Material* material = PPtr<Material>(s_Material).Get())
        return material;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->LookupShaderByName("Hidden/Internal-GUITexture") : nullptr;
    if (shader == nullptr)
        shader = GetErrorShader();
    Material* material = Material::NewForShader(shader, 61);
    // A failed creation stores 0, so the next call tries again.
    s_Material = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void GetGUITextureScale(const Texture& texture, float& scaleX, float& scaleY)
{
    // Set before the tests so that each early return leaves a valid scale.
    scaleX = scaleY = 1.0f;
    const int32_t width = texture.GetDataWidth();
    const int32_t height = texture.GetDataHeight();
    if (texture.GetDimension() != 2 || (drawguitexture::IsPowerOfTwo(width) && drawguitexture::IsPowerOfTwo(height)) ||
        texture.GetLightmapFormat() == Texture::kUsagePadded)
        return;
    // The global mip skip only matters for textures that have a mip chain.
    const int32_t skip = texture.HasMipChain() ? Texture::GetGlobalMipSkip() : 0;
    scaleX = drawguitexture::ShareOf(width, texture.GetGPUWidth(), skip);
    scaleY = drawguitexture::ShareOf(height, texture.GetGPUHeight(), skip);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& source, int32_t left, int32_t right, int32_t top,
                    int32_t bottom, ColorRGBA32 color, float borderScale, Material* material)
{
    using namespace drawguitexture;
    Material* internal = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    ShaderPassContext* context = GetGlobalShaderPassContext();
    Material* drawMaterial = material != nullptr ? material : internal;
    VertexFormat* format = s_VertexFormat.GetVertexFormat();
    if (device == nullptr || context == nullptr || drawMaterial == nullptr || format == nullptr)
        return;

    // The edges are rounded, not the size, so rectangles that share an edge still meet: x 10.4
    // with width 5.3 spans 10 to 16, and a neighbour starting at 15.7 also begins at 16.
    const float xL = std::floor(screenRect.x + 0.5f);
    const float xR = std::floor(screenRect.x + screenRect.width + 0.5f);
    const float yA = std::floor(screenRect.y + 0.5f);
    const float yB = std::floor(screenRect.y + screenRect.height + 0.5f);
    const bool bordered = left != 0 || right != 0 || top != 0 || bottom != 0;
    const float u = source.x, v = source.y, uw = source.width, vh = source.height;
    DynamicVBO& vbo = device->GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (bordered)
    {
        const float imageWidth = float(texture->GetDataWidth());
        const float imageHeight = float(texture->GetDataHeight());
        // The outer columns keep the border widths in screen pixels; only the middle one stretches
        // with the rectangle.
        const float xs[4] = {xL, xL + float(left), xR - float(right), xR};
        // borderScale changes how much of the image a border shows, not its size on screen: a left
        // border of 16 on a 64 pixel wide image ends at u + 0.25 with scale 1 and at u + 0.5 with
        // scale 2.
        const float us[4] = {u, u + float(left) * borderScale / imageWidth, u + uw - float(right) * borderScale / imageWidth, u + uw};
        // The first row at the rectangle's y + height with v: the texture's bottom row.
        const float ys[4] = {yB, yB - float(bottom), yA + float(top), yA};
        const float vs[4] = {v, v + float(bottom) * borderScale / imageHeight, v + vh - float(top) * borderScale / imageHeight, v + vh};
        if (!WriteGUITextureGrid(vbo, xs, us, ys, vs, color, chunk))
            return;
    }
    else
    {
        if (!vbo.GetChunk(sizeof(Vertex), 4, 6, kPrimitiveTriangles, &chunk))
            return;
        Vertex* vertices = static_cast<Vertex*>(chunk.vertexPointer);
        vertices[0] = Vertex{xL, yB, 0.0f, color, u, v};
        vertices[1] = Vertex{xR, yB, 0.0f, color, u + uw, v};
        vertices[2] = Vertex{xL, yA, 0.0f, color, u, v + vh};
        vertices[3] = Vertex{xR, yA, 0.0f, color, u + uw, v + vh};
        // Same winding as the grid's cells, so both shapes face the same way.
        const uint16_t quad[6] = {0, 2, 1, 1, 2, 3};
        std::memcpy(chunk.indexPointer, quad, sizeof(quad));
        vbo.ReleaseChunk(chunk, 4, 6);
    }

    static const int32_t s_MainTex = ShaderPropertyName::Find("_MainTex");
    float scaleX = 1.0f, scaleY = 1.0f;
    GetGUITextureScale(*texture, scaleX, scaleY);
    // This changes the material itself, so a material passed by the caller keeps the texture after
    // the draw.
    drawMaterial->SetTexture(s_MainTex, texture->GetInstanceID());
    drawMaterial->SetTextureIdAndScaleNoSize(s_MainTex, texture->GetTextureID(), texture->GetDimension(), Vector2f(scaleX, scaleY));
    const Shader* shader = drawMaterial->GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int32_t passes = drawMaterial->GetPassCount();
    // The same chunk serves all passes; one for which SetPass returns no bindings is skipped.
    for (int32_t pass = 0; pass < passes; ++pass)
        if (const VertexInputBindings* bindings = drawMaterial->SetPass(pass, *context, subShader))
            DrawGUITextureChunk(vbo, chunk, *bindings);
}

bool WriteGUITextureGrid(DynamicVBO& vbo, const float (&xs)[4], const float (&us)[4], const float (&ys)[4], const float (&vs)[4],
                         ColorRGBA32 color, DynamicVBOChunkHandle& chunk)
{
    using namespace drawguitexture;
    // 54 indices are nine cells of two triangles each.
    if (!vbo.GetChunk(sizeof(Vertex), 16, 54, kPrimitiveTriangles, &chunk))
        return false;
    Vertex* vertices = static_cast<Vertex*>(chunk.vertexPointer);
    // The row * 4 + column layout is what WriteGridIndices relies on.
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column)
            vertices[row * 4 + column] = Vertex{xs[column], ys[row], 0.0f, color, us[column], vs[row]};
    WriteGridIndices(static_cast<uint16_t*>(chunk.indexPointer));
    vbo.ReleaseChunk(chunk, 16, 54);
    return true;
}

void DrawGUITextureChunk(DynamicVBO& vbo, const DynamicVBOChunkHandle& chunk, const VertexInputBindings& bindings)
{
    using namespace drawguitexture;
    // The vertex declaration is looked up for the channels this pass reads, so it can differ
    // between passes over the same chunk.
    if (VertexFormat* format = s_VertexFormat.GetVertexFormat())
        vbo.DrawChunk(chunk, bindings, kChannelMask, format->LookupVertexDeclaration(bindings.channelMask), nullptr, 0);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), 0, 0, 0, 0, color, 1.0f, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    ColorRGBA32 color, Material* material)
{
    // A border scale of 1 maps each border pixel to one pixel of the image.
    DrawGUITexture(screenRect, texture, Rectf(0.0f, 0.0f, 1.0f, 1.0f), left, right, top, bottom, color, 1.0f, material);
}

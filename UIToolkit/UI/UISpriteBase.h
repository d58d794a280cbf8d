// UISpriteBase: the widget that turns a rectangle of a texture, with optional borders, into
// quads: stretched, nine-sliced, tiled, cut as a bar or a radial sweep, or sliced with each border
// strip hidden, stretched or repeated. The concrete widgets say which texture rectangle is drawn
// and answer the texture, borders, pixel size and premultiplied alpha. Fills append whole quads
// (bottom-left, top-left, top-right, bottom-right) and share two static corner arrays, so a fill
// never runs inside another.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UIToolkit/UI/UIWidget.h"

namespace VornaEngine
{
class Shader;
}

class UISpriteBase : public UIWidget
{
    VORNA_CLASS(UISpriteBase, UIWidget)
public:
    enum SpriteType : int32_t
    {
        Simple = 0,
        Sliced = 1,
        Tiled = 2,
        Filled = 3,
        Advanced = 4,
    };
    enum FillShape : int32_t
    {
        HorizontalBar = 0,
        VerticalBar = 1,
        Sweep90 = 2,
        Sweep180 = 3,
        Sweep360 = 4,
    };
    enum MirrorMode : int32_t
    {
        None = 0,
        XOnly = 1,
        YOnly = 2,
        XAndY = 3,
    };
    enum PartMode : int32_t
    {
        Hidden = 0,
        Stretched = 1,
        Repeated = 2,
    };
    using Vertices = GrowList<VornaEngine::Vector3>;
    using TexCoords = GrowList<VornaEngine::Vector2>;
    using Colors = GrowList<VornaEngine::Color32>;

    virtual int32_t GetSpriteType() { return spriteType; }
    virtual void SetSpriteType(int32_t value);
    virtual bool GetUsesPremultipliedAlpha() { return false; }
    virtual float GetPixelSize() { return 1.0f; }

    int32_t GetMirror() const { return mirror; }
    void SetMirror(int32_t value);
    int32_t GetFillDirection() const { return fillDirection; }
    void SetFillDirection(int32_t value);
    float GetFillFraction() const { return fillFraction; }
    // Clamped to 0..1.
    void SetFillFraction(float value);
    bool GetFillReversed() const { return fillReversed; }
    void SetFillReversed(bool value);
    bool GetHasBorderInsets();
    // (u0x, u0y, u1x, u1y) of the outer rectangle, swapped on the mirrored axes.
    VornaEngine::Vector4 GetDrawTexCoords() const;
    int32_t GetSmallestWidth() override;
    int32_t GetSmallestHeight() override;

    // The widget colour with the chained alpha, premultiplied when asked, then through the gamma
    // curve (alpha included) in the linear colour space.
    VornaEngine::Color32 DrawColor();
    // Stores both texture rectangles and appends the quads of the sprite type.
    void Fill(Vertices* verts, TexCoords* uvs, Colors* cols, const VornaEngine::Rect& outer, const VornaEngine::Rect& inner);
    void FillSimple(Vertices* verts, TexCoords* uvs, Colors* cols);
    void FillSliced(Vertices* verts, TexCoords* uvs, Colors* cols);
    void FillTiled(Vertices* verts, TexCoords* uvs, Colors* cols);
    void FillPartial(Vertices* verts, TexCoords* uvs, Colors* cols);
    void FillAdvanced(Vertices* verts, TexCoords* uvs, Colors* cols);
    // Rows 0 and 1 take the bottom tint, 2 and 3 the top one.
    void AppendGradientColor(Colors* cols, int32_t row);
    // Cuts the piece to the sector of the fill around the corner; false when nothing is left.
    static bool CutToSector(System::Array* xy, System::Array* uv, float fill, bool invert, int32_t corner);
    static void MoveSectorCorners(System::Array* xy, float cos, float sin, bool invert, int32_t corner);
    static void AppendQuad(Vertices* verts, TexCoords* uvs, Colors* cols, float x0, float x1, float y0, float y1, float a0, float a1,
                           float b0, float b1, const VornaEngine::Color& color);

    int32_t spriteType = Simple;
    int32_t fillDirection = Sweep360;
    float fillFraction = 1.0f;
    bool fillReversed = false;
    int32_t mirror = None;
    bool gradientEnabled = false;
    VornaEngine::Color topTint{1.0f, 1.0f, 1.0f, 1.0f};
    VornaEngine::Color bottomTint{0.7f, 0.7f, 0.7f, 1.0f};
    VornaEngine::Rect innerTexRect{};
    VornaEngine::Rect outerTexRect{};
    int32_t centerType = Stretched;
    int32_t leftEdgeType = Stretched;
    int32_t rightEdgeType = Stretched;
    int32_t bottomEdgeType = Stretched;
    int32_t topEdgeType = Stretched;

protected:
    bool MirroredX() const { return mirror == XOnly || mirror == XAndY; }
    bool MirroredY() const { return mirror == YOnly || mirror == XAndY; }
    // The smallest side the borders allow (made even), for the sliced and advanced types.
    static int32_t BorderMinimum(float borders);
    // Trims of a sprite whose untrimmed size is w × h, in the widget's pixels (left, bottom,
    // right, top).
    struct Trims
    {
        int32_t left, bottom, right, top, w, h;
    };
    // The drawn rectangle of the widget with the trims taken off (proportionally in the simple and
    // filled types, with odd totals padded by one pixel at the top and right), the fill region
    // applied inside the border widths fw and fh; without trims only the fill region.
    VornaEngine::Vector4 TrimmedFillBounds(const Trims* trims, float fw, float fh);
    // The material's shader; without a material the stored one, found by the toolkit's default
    // name while empty.
    static Managed::Ref<VornaEngine::Object> ShaderOfMaterialOrDefault(VornaEngine::Material* material,
                                                                       Managed::Ref<VornaEngine::Shader>& stored);
    // The shader exists and its name carries the toolkit's premultiplied-alpha marker.
    static bool NamesPremultipliedShader(VornaEngine::Object* shader);
    // The fill region that shows content of that aspect whole and centred in the widget, with
    // bars left and right or above and below.
    void LetterboxFillRegion(float contentAspect);
    // Hands the widget's afterFill the vertices from start on.
    void NotifyFilled(int32_t start, Vertices* verts, TexCoords* uvs, Colors* cols);

private:
    // The sliced grid into the scratch arrays: columns and rows of positions (scratchCorners x and
    // y) and of texture coordinates (scratchTexCorners).
    void BuildSlicedGrid(const VornaEngine::Vector4& v, const VornaEngine::Vector4& b);
    // A piece of the rectangle and texture range between the fractions, into the scratch arrays.
    static void SetPiece(const VornaEngine::Vector4& v, const VornaEngine::Vector4& u, float x0, float x1, float y0, float y1);
    static void EmitPiece(Vertices* verts, TexCoords* uvs, Colors* cols, VornaEngine::Color32 color);
    // A quad's four corners, bottom left first and clockwise, with their texture coordinates.
    static void AppendCorners(Vertices* verts, TexCoords* uvs, float x0, float x1, float y0, float y1, float a0, float a1, float b0,
                              float b1);
    // The quad's corners in the top and bottom tints, or all four in the plain colour.
    void AppendQuadColors(Colors* cols, int32_t bottomRow, int32_t topRow, VornaEngine::Color32 plain);
    // The inner texture rectangle's size in the widget's pixels; false without a main texture.
    bool InnerTexRectSize(VornaEngine::Vector2& size);
    void FillAdvancedCell(Vertices* verts, TexCoords* uvs, Colors* cols, int32_t x, int32_t y, const VornaEngine::Vector2& tile,
                          const VornaEngine::Color& color);

    static System::Array& ScratchCorners();
    static System::Array& ScratchTexCorners();
    static Managed::Ref<System::Array> s_ScratchCorners;
    static Managed::Ref<System::Array> s_ScratchTexCorners;
};

// VornaEngine.UI.Image: a sprite on a canvas, stretched over the element's rect (optionally
// keeping its aspect, its transparent padding left out), nine-sliced by its border, tiled (the
// inner region repeated, the border regions run along the edges) or partly filled along an axis
// or as a 90°, 180° or 360° sweep. A sprite of an alpha-split atlas renders with the canvas's
// alpha-split material and its alpha texture. It reports the sprite's size to layout and can let
// hits on transparent pixels through. Masks and rect clippers cut it.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/UI/Graphics/MaskableGraphicElement.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"

namespace VornaEngine::UI
{
enum class ImageKind : int32_t
{
    Stretch = 0,
    NineSlice = 1,
    Tile = 2,
    Fill = 3,
};

// A fill's start (fillStart) is an edge for the axes (0 left or bottom, 1 right or top) and a
// quad corner for the sweeps (0 lower left, 1 upper left, 2 upper right, 3 lower right).
enum class FillShape : int32_t
{
    AcrossX = 0,
    AcrossY = 1,
    QuarterSweep = 2,
    HalfSweep = 3,
    FullSweep = 4,
};

class Image : public MaskableGraphicElement
{
    VORNA_CLASS(Image, MaskableGraphicElement)
public:
    void Construct();

    Sprite* GetSourceSprite() const { return m_SourceSprite.Get(); }
    void SetSourceSprite(Sprite* value);
    // The shown sprite: the swap sprite while one is set, else the source sprite.
    Sprite* GetSwapSprite() { return GetShownSprite(); }
    void SetSwapSprite(Sprite* value);
    Sprite* GetShownSprite();
    ImageKind GetImageKind() const { return m_ImageKind; }
    void SetImageKind(ImageKind value);
    bool GetKeepAspect() const { return m_KeepAspect; }
    void SetKeepAspect(bool value);
    bool GetDrawCenter() const { return m_DrawCenter; }
    void SetDrawCenter(bool value);
    FillShape GetFillShape() const { return m_FillShape; }
    // A new shape starts again from start 0.
    void SetFillShape(FillShape value);
    float GetFillFraction() const { return m_FillFraction; }
    // Clamped to [0, 1].
    void SetFillFraction(float value);
    bool GetSweepClockwise() const { return m_SweepClockwise; }
    void SetSweepClockwise(bool value);
    int32_t GetFillStart() const { return m_FillStart; }
    void SetFillStart(int32_t value);
    float GetAlphaHitTestMinimumThreshold() const { return m_HitAlphaMinimum; }
    void SetAlphaHitTestMinimumThreshold(float value) { m_HitAlphaMinimum = value; }
    // Obsolete: 1 − the minimum threshold.
    float GetEventAlphaThreshold() const { return 1.0f - m_HitAlphaMinimum; }
    void SetEventAlphaThreshold(float value) { m_HitAlphaMinimum = 1.0f - value; }

    // The canvas's alpha-split material, asked for once.
    static Managed::Ref<Material> GetAlphaSplitMaterial();
    bool HasSliceBorder();
    // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference
    // pixels per unit (100 for a missing one of either).
    float GetSpritePixelScale();

    Managed::Ref<Texture> GetDisplayTexture() override;
    Managed::Ref<Material> GetDrawMaterial() override;
    void UpdateMaterial() override;
    void FitToNativeSize() override;
    void OnPopulateMesh(VertexHelper* vertices) override;
    using MaskableGraphicElement::OnPopulateMesh;

    // (xMin, yMin, xMax, yMax) of the drawn quad: the sprite's padding left out in proportion;
    // with keepAspect shrunk along one axis towards the pivot.
    Vector4 ComputeDrawRect(bool keepAspect);
    void BuildStretchMesh(VertexHelper* vertices, bool keepAspect);
    void BuildNineSliceMesh(VertexHelper* vertices);
    void BuildTiledMesh(VertexHelper* vertices);
    void BuildFillMesh(VertexHelper* vertices, bool keepAspect);
    // A quad of the corners (min, max) and UVs (uvMin, uvMax), in the corner order lower left,
    // upper left, upper right, lower right.
    static void AppendQuad(VertexHelper* vertices, Vector2 positionMin, Vector2 positionMax, Color color, Vector2 uvMin, Vector2 uvMax);
    // A quad of four positions and four UVs (arrays of four Vector3; a shorter one raises
    // IndexOutOfRangeException).
    static void AppendQuadOf(VertexHelper* vertices, System::Array* positions, Color color, System::Array* uvs);
    static void AppendCorners(VertexHelper* vertices, const Vector3 (&positions)[4], Color color, const Vector3 (&uvs)[4]);
    // The border (left, bottom, right, top) scaled down per axis to fit the rectangle.
    static Vector4 FitBordersToRect(Vector4 border, Rect rect);
    // The point in the rectangle (from its lower left corner) in the shown sprite's pixels.
    Vector2 MapToSpritePixels(Vector2 point, Rect rect);
    // Whether the sprite's alpha at the point reaches the minimum threshold.
    bool AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera);

    // Cuts the quad (positions and UVs alike) to the wedge swept by the fill about the corner;
    // false when nothing is left to draw.
    static bool CutRadial(System::Array* positions, System::Array* uvs, float fill, bool invert, int32_t corner);
    static void CutRadialCorners(System::Array* corners, float cos, float sin, bool invert, int32_t corner);
    static bool CutQuad(Vector3 (&positions)[4], Vector3 (&uvs)[4], float fill, bool invert, int32_t corner);
    static void CutCorners(Vector3 (&corners)[4], float cos, float sin, bool invert, int32_t corner);

    VORNA_UI_CONTENT_SIZE_SOURCE()
    float GetIdealWidth();
    float GetIdealHeight();

    void OnBeforeSerialize() {}
    // A start the shape does not have goes back to 0; the fraction is clamped to [0, 1].
    void OnAfterDeserialize();

    Managed::Ref<Sprite> m_SourceSprite;
    Managed::Ref<Sprite> m_SwapSprite;
    ImageKind m_ImageKind = ImageKind::Stretch;
    bool m_KeepAspect = false;
    bool m_DrawCenter = true;
    FillShape m_FillShape = FillShape::FullSweep;
    float m_FillFraction = 1.0f;
    bool m_SweepClockwise = true;
    int32_t m_FillStart = 0;
    float m_HitAlphaMinimum = 0.0f;

    static Managed::Ref<Material> s_AlphaSplitMaterial;

private:
    // The sweeps of a fill below 1: the quad, its halves or its quarters, each cut about a corner.
    void AppendSweep(VertexHelper* vertices, const Vector4& drawRect, const Vector4& uvRect);
    float IdealSize(int32_t axis);
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::ImageKind)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::FillShape)

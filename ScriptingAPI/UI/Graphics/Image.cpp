/*
 * Turns a sprite and its drawing options into the material, textures and vertices of a canvas
 * element, and answers layout and hit tests about it. The setters here store a value and, when it
 * has changed, mark the element dirty; the vertices are built later through OnPopulateMesh, which
 * picks a builder by the image kind. Drawing, layout and hit tests take their sprite from
 * GetShownSprite, so a swap sprite stands in for the source sprite in each of them. Sprite lengths
 * are in pixels and become canvas units when divided by GetSpritePixelScale. The registration at
 * the end publishes the members to the managed runtime.
 */
#include "ScriptingAPI/UI/Graphics/Image.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/DataUtility.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicInterfaces.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"

namespace VornaEngine::UI
{
// One material shared by the images, empty until GetAlphaSplitMaterial is first asked for it.
Managed::Ref<Material> Image::s_AlphaSplitMaterial;

namespace
{
// Reads a component by index; an index other than 0, 1 or 2 gives w. A border is (left, bottom,
// right, top), so i and i + 2 are the near and far sides of axis i.
float Part(const Vector4& v, int32_t i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
}

// Returns a reference, so that the per-axis loops can change a component in place.
float& Part(Vector4& v, int32_t i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
}

float& Part(Vector2& v, int32_t i)
{
    return i == 0 ? v.x : v.y;
}

// The sprite is tested first because its alpha texture is read through it.
bool HasAlphaSplit(Sprite* sprite)
{
    return VornaEngine::Object::OperatorBool(sprite) && VornaEngine::Object::OperatorBool(sprite->GetAssociatedAlphaSplitTexture().Get());
}
}

void Image::Construct()
{
    m_SourceSprite = nullptr;
    m_SwapSprite = nullptr;
    m_ImageKind = ImageKind::Stretch;
    m_KeepAspect = false;
    m_DrawCenter = true;
    m_FillShape = FillShape::FullSweep;
    m_FillFraction = 1.0f;
    m_SweepClockwise = true;
    m_FillStart = 0;
    m_HitAlphaMinimum = 0.0f;
    MaskableGraphicElement::Construct();
    // Comes after the base Construct so that nothing set there can replace it. The builders of
    // this class write into a VertexHelper.
    SetPopulateThroughMesh(false);
}

void Image::SetSourceSprite(Sprite* value)
{
    // A sprite bears on the material, the texture, the vertices and the layout size alike, so the
    // whole element is marked dirty and not just its geometry.
    if (PropertyChangeGuard::SetReferenceIfChanged(m_SourceSprite, value))
        MarkAllDirty();
}

void Image::SetSwapSprite(Sprite* value)
{
    // Setting null gives the source sprite back its place, which changes as much as a new sprite
    // does.
    if (PropertyChangeGuard::SetReferenceIfChanged(m_SwapSprite, value))
        MarkAllDirty();
}

Sprite* Image::GetShownSprite()
{
    // The test uses the engine's object comparison and not a plain pointer comparison, as the
    // other object tests in this class do.
    return VornaEngine::Object::OperatorNotEquals(m_SwapSprite.Get(), nullptr) ? m_SwapSprite.Get() : m_SourceSprite.Get();
}

void Image::SetImageKind(ImageKind value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_ImageKind, value))
        MarkGeometryDirty();
}

void Image::SetKeepAspect(bool value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_KeepAspect, value))
        MarkGeometryDirty();
}

void Image::SetDrawCenter(bool value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_DrawCenter, value))
        MarkGeometryDirty();
}

void Image::SetFillShape(FillShape value)
{
    // Setting the shape it already has returns here and so keeps the current start.
    if (!PropertyChangeGuard::SetValueIfChanged(m_FillShape, value))
        return;
    MarkGeometryDirty();
    // Starts mean different things from shape to shape: 3 is valid for a sweep, while a fill along
    // an axis has just 0 and 1.
    m_FillStart = 0;
}

void Image::SetFillFraction(float value)
{
    // The value is clamped before it is compared, so setting 1.5 on an image already at 1 counts
    // as no change and marks nothing dirty.
    if (PropertyChangeGuard::SetValueIfChanged(m_FillFraction, Mathf::ClampToUnit(value)))
        MarkGeometryDirty();
}

void Image::SetSweepClockwise(bool value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_SweepClockwise, value))
        MarkGeometryDirty();
}

void Image::SetFillStart(int32_t value)
{
    if (PropertyChangeGuard::SetValueIfChanged(m_FillStart, value))
        MarkGeometryDirty();
}

Managed::Ref<Material> Image::GetAlphaSplitMaterial()
{
    // The material is asked for again whenever the cached one compares equal to null, so the cache
    // is not tied to the first answer.
    if (VornaEngine::Object::OperatorEquals(s_AlphaSplitMaterial.Get(), nullptr))
        s_AlphaSplitMaterial = Canvas::GetETC1SupportedCanvasMaterial();
    return s_AlphaSplitMaterial;
}

bool Image::HasSliceBorder()
{
    // The squared magnitude sums the squares of the four sides, so a single non-zero side is
    // enough: (0, 0, 0, 4) gives 16. Without a shown sprite the answer is false, which lets
    // callers use the sprite unchecked after a true answer.
    Sprite* sprite = GetShownSprite();
    return VornaEngine::Object::OperatorBool(sprite) && sprite->GetBorder().GetSquaredMagnitude() > 0.0f;
}

float Image::GetSpritePixelScale()
{
    // Dividing a sprite length by the result gives canvas units. With 200 pixels per unit on a
    // canvas of 100 the scale is 2, and a sprite 64 pixels wide takes 32 units.
    Sprite* sprite = GetShownSprite();
    const float spritePixels = VornaEngine::Object::OperatorBool(sprite) ? sprite->GetPixelsPerUnit() : 100.0f;
    Canvas* canvas = GetOwningCanvas();
    const float canvasPixels = VornaEngine::Object::OperatorBool(canvas) ? canvas->GetReferencePixelsPerUnit() : 100.0f;
    return spritePixels / canvasPixels;
}

Managed::Ref<Texture> Image::GetDisplayTexture()
{
    // A shown sprite settles the matter, even if its texture is null; the material's main texture
    // and then the shared white texture are tried just for an image without a sprite.
    if (Sprite* sprite = GetShownSprite(); VornaEngine::Object::OperatorBool(sprite))
        return Managed::Ref<Texture>(sprite->GetTexture().Get());
    Managed::Ref<Material> material = GetDrawMaterial();
    if (VornaEngine::Object::OperatorBool(material.Get()))
        if (Managed::Ref<Texture> main = material->GetMainTexture(); VornaEngine::Object::OperatorBool(main.Get()))
            return main;
    return Managed::Ref<Texture>(s_SharedWhiteTexture.Get());
}

Managed::Ref<Material> Image::GetDrawMaterial()
{
    // An assigned material comes before the alpha-split one, even for a sprite that has an alpha
    // texture.
    if (VornaEngine::Object::OperatorBool(m_AssignedMaterial.Get()))
        return m_AssignedMaterial;
    if (HasAlphaSplit(GetShownSprite()))
        return GetAlphaSplitMaterial();
    return GetFallbackMaterial();
}

void Image::UpdateMaterial()
{
    // The alpha texture is handed over below whether or not an assigned material has taken the
    // place of the alpha-split one, so such a material can use it too.
    MaskableGraphicElement::UpdateMaterial();
    CanvasRenderer* renderer = GetOwnCanvasRenderer();
    Sprite* sprite = GetShownSprite();
    // An ordinary sprite leaves the alpha texture the renderer has.
    if (!VornaEngine::Object::OperatorBool(sprite))
        renderer->SetAlphaTexture(nullptr);
    else if (Managed::Ref<Texture2D> alpha = sprite->GetAssociatedAlphaSplitTexture(); VornaEngine::Object::OperatorBool(alpha.Get()))
        renderer->SetAlphaTexture(alpha.Get());
}

void Image::FitToNativeSize()
{
    Sprite* sprite = GetShownSprite();
    if (!VornaEngine::Object::OperatorBool(sprite))
        return;
    const Rect spriteRect = sprite->GetRect();
    const float scale = GetSpritePixelScale();
    RectTransform* rect = GetOwnRectTransform();
    // Joining the anchors makes the size delta stand for the whole size, with no share of the
    // parent's size added to it.
    rect->SetAnchorMax(rect->GetAnchorMin());
    // A sprite of 128 by 64 pixels at scale 2 gives a rectangle of 64 by 32 units.
    rect->SetSizeDelta(Vector2{spriteRect.width / scale, spriteRect.height / scale});
    MarkAllDirty();
}

void Image::OnPopulateMesh(VertexHelper* vertices)
{
    // Without a sprite the base class fills the mesh and the image kind has no effect.
    if (!VornaEngine::Object::OperatorBool(GetShownSprite()))
    {
        MaskableGraphicElement::OnPopulateMesh(vertices);
        return;
    }
    // Each builder empties the helper itself before it adds vertices. Keeping the aspect is passed
    // on for stretched and filled images alone; nine-sliced and tiled ones cover the whole
    // rectangle.
    switch (m_ImageKind)
    {
        case ImageKind::Stretch: BuildStretchMesh(vertices, m_KeepAspect); break;
        case ImageKind::NineSlice: BuildNineSliceMesh(vertices); break;
        case ImageKind::Tile: BuildTiledMesh(vertices); break;
        case ImageKind::Fill: BuildFillMesh(vertices, m_KeepAspect); break;
    }
}

// Works in fractions of the sprite, so the padding grows with the rectangle. A sprite 100 wide
// with 10 pixels of padding on the left and right gives 0.1 and 0.9; in a rectangle 200 wide from
// x = 0 the quad runs from 20 to 180.
Vector4 Image::ComputeDrawRect(bool keepAspect)
{
    Sprite* sprite = GetShownSprite();
    const bool hasSprite = VornaEngine::Object::OperatorBool(sprite);
    const Vector4 padding = hasSprite ? Sprites::DataUtility::GetPadding(sprite) : Vector4::GetZero();
    const Vector2 size = hasSprite ? sprite->GetRect().GetSize() : Vector2{0.0f, 0.0f};
    Rect r = GetPixelSnappedRect();
    const float w = float(Mathf::RoundToInteger(size.x));
    const float h = float(Mathf::RoundToInteger(size.y));
    // A sprite less than half a pixel across has no padding to leave out.
    const Vector4 f = w != 0.0f && h != 0.0f ? Vector4{padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h}
                                             : Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    // The aspect is that of the full sprite rectangle, padding included. A sprite of zero size is
    // left out since it has no ratio.
    if (keepAspect && size.GetSquaredMagnitude() > 0.0f)
    {
        const float spriteRatio = size.x / size.y;
        const float rectRatio = r.width / r.height;
        const Vector2 pivot = GetOwnRectTransform()->GetPivot();
        if (spriteRatio > rectRatio)
        {
            // The sprite is wider in shape than the rectangle, so the height gives way. A 2:1
            // sprite in a 100 by 100 rectangle gets height 50, and the spare 50 is split by the
            // pivot: at 0.5 the quad moves up by 25.
            const float old = r.height;
            r.height = r.width * (1.0f / spriteRatio);
            r.y += (old - r.height) * pivot.y;
        }
        else
        {
            // Here the width gives way. A 1:2 sprite in a 100 by 100 rectangle gets width 50, and
            // x moves by 50 times the pivot's x.
            const float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        }
    }
    // The padding fractions are applied to the rectangle as shrunk above, so padding and picture
    // keep their proportions.
    return Vector4{r.x + r.width * f.x, r.y + r.height * f.y, r.x + r.width * f.z, r.y + r.height * f.w};
}

void Image::BuildStretchMesh(VertexHelper* vertices, bool keepAspect)
{
    const Vector4 v = ComputeDrawRect(keepAspect);
    Sprite* sprite = GetShownSprite();
    const Vector4 uv = VornaEngine::Object::OperatorBool(sprite) ? Sprites::DataUtility::GetOuterUV(sprite) : Vector4::GetZero();
    const Color32 color = Color32::FromColor(GetTintColor());
    // The helper has to be empty here, because the triangles below use the fixed indices 0 to 3.
    vertices->ResetStreams();
    vertices->PushVertexSimple(Vector3{v.x, v.y, 0.0f}, color, Vector2{uv.x, uv.y});
    vertices->PushVertexSimple(Vector3{v.x, v.w, 0.0f}, color, Vector2{uv.x, uv.w});
    vertices->PushVertexSimple(Vector3{v.z, v.w, 0.0f}, color, Vector2{uv.z, uv.w});
    vertices->PushVertexSimple(Vector3{v.z, v.y, 0.0f}, color, Vector2{uv.z, uv.y});
    // The corners run lower left, upper left, upper right, lower right, and the two triangles
    // share the diagonal from 0 to 2.
    vertices->PushTriangle(0, 1, 2);
    vertices->PushTriangle(2, 3, 0);
}

// Takes the border by value and returns the changed copy. Sides that fit are left as they are.
Vector4 Image::FitBordersToRect(Vector4 border, Rect rect)
{
    const Vector2 size = rect.GetSize();
    for (int32_t axis = 0; axis <= 1; ++axis)
    {
        const float sum = Part(border, axis) + Part(border, axis + 2);
        const float length = axis == 0 ? size.x : size.y;
        // Both sides of an axis shrink by one factor, so their ratio holds: 30 and 10 in a width
        // of 20 become 15 and 5. The test for a zero sum prevents a division by zero when the
        // length is negative.
        if (sum != 0.0f && length < sum)
        {
            Part(border, axis) *= length / sum;
            Part(border, axis + 2) *= length / sum;
        }
    }
    return border;
}

void Image::BuildNineSliceMesh(VertexHelper* vertices)
{
    // With no border there is nothing to slice, and the plain quad ignores the aspect setting.
    // Past this point a shown sprite is certain, as HasSliceBorder is false without one.
    if (!HasSliceBorder())
    {
        BuildStretchMesh(vertices, false);
        return;
    }
    Sprite* sprite = GetShownSprite();
    const Vector4 outer = Sprites::DataUtility::GetOuterUV(sprite);
    const Vector4 inner = Sprites::DataUtility::GetInnerUV(sprite);
    const float scale = GetSpritePixelScale();
    const Vector4 p = Sprites::DataUtility::GetPadding(sprite) / scale;
    const Rect r = GetPixelSnappedRect();
    // The border is brought to canvas units first and fitted afterwards, so in a small rectangle
    // the inner edges meet instead of crossing.
    const Vector4 a = FitBordersToRect(sprite->GetBorder() / scale, r);
    const Vector2 origin{r.x, r.y};
    // The x and y parts are used independently as the four grid lines of each axis. A rectangle
    // 100 wide with borders of 10 and no padding has its x lines at 0, 10, 90 and 100 from its
    // left edge.
    const Vector2 edges[4] = {Vector2{p.x, p.y} + origin, Vector2{a.x, a.y} + origin, Vector2{r.width - a.z, r.height - a.w} + origin,
                              Vector2{r.width - p.z, r.height - p.w} + origin};
    // Same order as the position lines, so one index picks a position and its matching UV.
    const Vector2 uvEdges[4] = {{outer.x, outer.y}, {inner.x, inner.y}, {inner.z, inner.w}, {outer.z, outer.w}};
    vertices->ResetStreams();
    // Cell (x, y) lies between lines x and x + 1 and lines y and y + 1, which gives nine quads, or
    // 36 vertices.
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y)
        {
            // Cell (1, 1) is the middle; leaving it out keeps the eight quads of the frame.
            if (!m_DrawCenter && x == 1 && y == 1)
                continue;
            AppendQuad(vertices, Vector2{edges[x].x, edges[y].y}, Vector2{edges[x + 1].x, edges[y + 1].y}, GetTintColor(),
                       Vector2{uvEdges[x].x, uvEdges[y].y}, Vector2{uvEdges[x + 1].x, uvEdges[y + 1].y});
        }
}

void Image::AppendQuad(VertexHelper* vertices, Vector2 positionMin, Vector2 positionMax, Color color, Vector2 uvMin, Vector2 uvMax)
{
    // The method is also registered for managed callers, who can pass null.
    if (vertices == nullptr)
        Managed::ThrowNullReference();
    // The count is taken before the corners are added, which lets quads pile up in one helper:
    // after two quads the start is 8 and the triangles are 8, 9, 10 and 10, 11, 8.
    const int32_t start = vertices->GetVertexCount();
    const Color32 c = Color32::FromColor(color);
    vertices->PushVertexSimple(Vector3{positionMin.x, positionMin.y, 0.0f}, c, Vector2{uvMin.x, uvMin.y});
    vertices->PushVertexSimple(Vector3{positionMin.x, positionMax.y, 0.0f}, c, Vector2{uvMin.x, uvMax.y});
    vertices->PushVertexSimple(Vector3{positionMax.x, positionMax.y, 0.0f}, c, Vector2{uvMax.x, uvMax.y});
    vertices->PushVertexSimple(Vector3{positionMax.x, positionMin.y, 0.0f}, c, Vector2{uvMax.x, uvMin.y});
    vertices->PushTriangle(start, start + 1, start + 2);
    vertices->PushTriangle(start + 2, start + 3, start);
}

// Takes the corners singly, so it can also draw the cut quads of a sweep, which are no longer
// rectangles. The z of a UV is dropped. The helper is not checked here; AppendQuadOf does that for
// managed callers.
void Image::AppendCorners(VertexHelper* vertices, const Vector3 (&positions)[4], Color color, const Vector3 (&uvs)[4])
{
    const int32_t start = vertices->GetVertexCount();
    const Color32 c = Color32::FromColor(color);
    for (int32_t i = 0; i < 4; ++i)
        vertices->PushVertexSimple(positions[i], c, Vector2{uvs[i].x, uvs[i].y});
    vertices->PushTriangle(start, start + 1, start + 2);
    vertices->PushTriangle(start + 2, start + 3, start);
}

void Image::AppendQuadOf(VertexHelper* vertices, System::Array* positions, Color color, System::Array* uvs)
{
    if (vertices == nullptr || positions == nullptr || uvs == nullptr)
        Managed::ThrowNullReference();
    // Longer arrays are accepted, and their elements past the fourth are ignored.
    if (positions->GetLength() < 4 || uvs->GetLength() < 4)
        Managed::ThrowIndexOutOfRange();
    // The elements are copied out before the first vertex is added, so an array that raises leaves
    // the helper as it was.
    Vector3 corners[4], coordinates[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        corners[i] = positions->At<Vector3>(i);
        coordinates[i] = uvs->At<Vector3>(i);
    }
    AppendCorners(vertices, corners, color, coordinates);
}

// Needs a shown sprite, which AcceptsRaycastAt makes sure of before calling.
Vector2 Image::MapToSpritePixels(Vector2 point, Rect rect)
{
    Sprite* sprite = GetShownSprite();
    const Rect spriteRect = sprite->GetRect();
    // These kinds scale the sprite as a whole: x = 50 in a rectangle 200 wide falls on pixel 16 of
    // a sprite 64 wide.
    if (m_ImageKind == ImageKind::Stretch || m_ImageKind == ImageKind::Fill)
        return Vector2{point.x * spriteRect.width / rect.width, point.y * spriteRect.height / rect.height};
    const Vector4 border = sprite->GetBorder();
    const Vector4 fitted = FitBordersToRect(border / GetSpritePixelScale(), rect);
    for (int32_t i = 0; i <= 1; ++i)
    {
        const float size = i == 0 ? rect.width : rect.height;
        const float spriteSize = i == 0 ? spriteRect.width : spriteRect.height;
        // A reference into point, so each assignment below changes the value that is returned.
        float& p = Part(point, i);
        if (p <= Part(fitted, i))
            continue;
        // In the far border the distance from the far edge is kept: with a rectangle 200 wide and
        // a sprite 64 wide, 195 becomes 59, 5 short of the end in both. In the near border,
        // handled above, the coordinate stays as it is.
        if (size - p <= Part(fitted, i + 2))
        {
            p -= size - spriteSize;
            continue;
        }
        // The middle is stretched for a nine-slice and wrapped for tiles. Take a size of 200, a
        // sprite of 64, borders of 10 and p = 100: the nine-slice is halfway through the middle
        // and gives 32, while tiles wrap 90 by 44 to 2 and give 12.
        if (m_ImageKind == ImageKind::NineSlice)
        {
            const float f = Mathf::InverseLerpClamped(Part(fitted, i), size - Part(fitted, i + 2), p);
            p = Mathf::LerpClamped(Part(border, i), spriteSize - Part(border, i + 2), f);
        }
        else
            p = Mathf::RepeatFloat(p - Part(fitted, i), spriteSize - Part(border, i) - Part(border, i + 2)) +
                Part(border, i);
    }
    return point;
}

bool Image::AcceptsRaycastAt(Vector2 screenPoint, Camera* eventCamera)
{
    const float threshold = m_HitAlphaMinimum;
    // The default threshold of 0 ends here, so the texture is not read for ordinary images.
    if (threshold <= 0.0f)
        return true;
    // An alpha is at most 1 and cannot reach such a threshold, so no point is hit.
    if (threshold > 1.0f)
        return false;
    Sprite* sprite = GetShownSprite();
    if (!VornaEngine::Object::OperatorBool(sprite))
        return true;
    // A sprite without a texture has no alpha to test.
    Managed::Ref<Texture2D> texture = sprite->GetTexture();
    if (!VornaEngine::Object::OperatorBool(texture.Get()))
        return true;
    RectTransform* rect = GetOwnRectTransform();
    Vector2 local;
    // A screen point that cannot be brought into the rectangle's plane is a miss.
    if (!RectTransformUtility::ScreenPointToLocalPoint(rect, screenPoint, eventCamera, local))
        return false;
    const Rect r = GetPixelSnappedRect();
    const Vector2 pivot = rect->GetPivot();
    // The local point is measured from the pivot, while the mapping expects it from the lower left
    // corner. With pivot 0.5 and width 200, -100 becomes 0.
    local.x += pivot.x * r.width;
    local.y += pivot.y * r.height;
    const Vector2 q = MapToSpritePixels(local, r);
    const Rect tr = sprite->GetTextureRect();
    // Moves from sprite pixels to the sprite's place in its texture, as a fraction of the texture.
    // With a texture rectangle at x = 64, 32 wide, in a texture of 256, pixel 16 gives 80 / 256 =
    // 0.3125. The clamped interpolation keeps the sample from straying into neighbouring sprites.
    const float u = Mathf::LerpClamped(tr.x, tr.x + tr.width, q.x / tr.width) / float(texture->GetWidth());
    const float v = Mathf::LerpClamped(tr.y, tr.y + tr.height, q.y / tr.height) / float(texture->GetHeight());
    // Reading a pixel can raise a VornaException. It is logged with this image as context and the
    // point counts as a hit, so the element still takes input; exceptions of other types pass
    // through.
    try
    {
        return texture->GetPixelBilinear(u, v).a >= threshold;
    }
    catch (const Managed::Thrown<VornaException>& e)
    {
        core::string text = Texts::kUnreadableHitTexturePrefix;
        text += System::String::ToUTF8(e.Get()->GetMessage().Get());
        text += Texts::kUnreadableHitTextureSuffix;
        Debug::LogErrorMessageWithContext(System::String::New(text.c_str()).Get(), this);
        return true;
    }
}

float Image::IdealSize(int32_t axis)
{
    Sprite* sprite = GetShownSprite();
    if (!VornaEngine::Object::OperatorBool(sprite))
        return 0.0f;
    const float scale = GetSpritePixelScale();
    // Nine-sliced and tiled images ask layout for the sprite's minimum size, the other kinds for
    // its full rectangle, each in canvas units.
    if (m_ImageKind == ImageKind::NineSlice || m_ImageKind == ImageKind::Tile)
    {
        const Vector2 minimum = Sprites::DataUtility::GetMinSize(sprite);
        return (axis == 0 ? minimum.x : minimum.y) / scale;
    }
    const Rect spriteRect = sprite->GetRect();
    return (axis == 0 ? spriteRect.width : spriteRect.height) / scale;
}

float Image::GetIdealWidth()
{
    return IdealSize(0);
}

float Image::GetIdealHeight()
{
    return IdealSize(1);
}

void Image::OnAfterDeserialize()
{
    // Loaded data reaches the fields without passing through the setters, so their limits are
    // applied here. A start of 3 goes back to 0 for a fill along an axis but stays for a sweep.
    const bool axis = m_FillShape == FillShape::AcrossX || m_FillShape == FillShape::AcrossY;
    if (m_FillStart < 0 || (axis && m_FillStart >= 2) || (!axis && m_FillStart >= 4))
        m_FillStart = 0;
    m_FillFraction = Mathf::ClampToUnit(m_FillFraction);
}
}

using namespace VornaEngine::UI;

VORNA_VALUE_TYPE_BEGIN(ImageKind, "VornaEngine.UI", "ImageKind", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(FillShape, "VornaEngine.UI", "FillShape", GetUIAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Image, "VornaEngine.UI", "Image", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kImageMenu, 11);
    VORNA_IMPLEMENTS(VornaEngine::ISerializationCallbackReceiver);
    VORNA_UI_IMPLEMENTS(ILayoutSizeSource);
    VORNA_UI_IMPLEMENTS(IRaycastHitFilter);
    // Data saved under the older name still loads into this field.
    VORNA_FIELD(m_SourceSprite).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_Frame");
    // Carries no SerializeField mark, unlike the source sprite; the same goes for the alpha
    // minimum below.
    VORNA_FIELD(m_SwapSprite);
    VORNA_FIELD(m_ImageKind).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_KeepAspect).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_DrawCenter).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_FillShape).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_FillFraction).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_SweepClockwise).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_FillStart).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_HitAlphaMinimum);
    VORNA_STATIC_FIELD(s_AlphaSplitMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_sourceSprite", GetSourceSprite);
    VORNA_NAMED_METHOD("set_sourceSprite", SetSourceSprite);
    // Reads as the shown sprite, so managed code gets the source sprite while no swap sprite is
    // set.
    VORNA_NAMED_METHOD("get_swapSprite", GetSwapSprite);
    VORNA_NAMED_METHOD("set_swapSprite", SetSwapSprite);
    VORNA_NAMED_METHOD("get_shownSprite", GetShownSprite);
    VORNA_NAMED_METHOD("get_imageKind", GetImageKind);
    VORNA_NAMED_METHOD("set_imageKind", SetImageKind);
    VORNA_NAMED_METHOD("get_keepAspect", GetKeepAspect);
    VORNA_NAMED_METHOD("set_keepAspect", SetKeepAspect);
    VORNA_NAMED_METHOD("get_drawCenter", GetDrawCenter);
    VORNA_NAMED_METHOD("set_drawCenter", SetDrawCenter);
    VORNA_NAMED_METHOD("get_fillShape", GetFillShape);
    VORNA_NAMED_METHOD("set_fillShape", SetFillShape);
    VORNA_NAMED_METHOD("get_fillFraction", GetFillFraction);
    VORNA_NAMED_METHOD("set_fillFraction", SetFillFraction);
    VORNA_NAMED_METHOD("get_sweepClockwise", GetSweepClockwise);
    VORNA_NAMED_METHOD("set_sweepClockwise", SetSweepClockwise);
    VORNA_NAMED_METHOD("get_fillStart", GetFillStart);
    VORNA_NAMED_METHOD("set_fillStart", SetFillStart);
    VORNA_NAMED_METHOD("get_alphaHitTestMinimumThreshold", GetAlphaHitTestMinimumThreshold);
    VORNA_NAMED_METHOD("set_alphaHitTestMinimumThreshold", SetAlphaHitTestMinimumThreshold);
    // Works on the same field as the minimum threshold, turned round: setting 0.75 here makes the
    // minimum 0.25.
    VORNA_NAMED_METHOD("get_eventAlphaThreshold", GetEventAlphaThreshold).Attribute<System::ObsoleteAttribute>(Texts::kEventAlphaThresholdObsolete);
    VORNA_NAMED_METHOD("set_eventAlphaThreshold", SetEventAlphaThreshold).Attribute<System::ObsoleteAttribute>(Texts::kEventAlphaThresholdObsolete);
    VORNA_NAMED_METHOD("get_alphaSplitMaterial", GetAlphaSplitMaterial);
    VORNA_NAMED_METHOD("get_hasSliceBorder", HasSliceBorder);
    VORNA_NAMED_METHOD("get_spritePixelScale", GetSpritePixelScale);
    VORNA_NAMED_METHOD("get_displayTexture", GetDisplayTexture).Override();
    VORNA_NAMED_METHOD("get_drawMaterial", GetDrawMaterial).Override();
    VORNA_METHOD(UpdateMaterial).Override();
    VORNA_METHOD(FitToNativeSize).Override();
    // The header also brings in the base class's overloads of this name, so the cast is needed to
    // choose the one that takes a VertexHelper.
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh").Override();
    VORNA_METHOD(ComputeDrawRect);
    VORNA_METHOD(BuildStretchMesh);
    VORNA_METHOD(BuildNineSliceMesh);
    VORNA_METHOD(BuildTiledMesh);
    VORNA_METHOD(BuildFillMesh);
    VORNA_METHOD(AppendQuad);
    // Managed code sees two overloads of one name; in C++ the array version has its own name, so
    // each can be registered without a cast.
    VORNA_NAMED_METHOD("AppendQuad", AppendQuadOf);
    VORNA_METHOD(FitBordersToRect);
    VORNA_METHOD(MapToSpritePixels);
    VORNA_METHOD(AcceptsRaycastAt);
    VORNA_METHOD(CutRadial);
    VORNA_NAMED_METHOD("CutRadial", CutRadialCorners);
    VORNA_UI_SIZE_SOURCE_METHODS();
    VORNA_METHOD(OnBeforeSerialize);
    VORNA_METHOD(OnAfterDeserialize);
VORNA_CLASS_END

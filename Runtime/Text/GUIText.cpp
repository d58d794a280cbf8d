/*
 * Draws a string at a point in the camera's viewport and reports its rectangle for hit-testing.
 * Both paths pick a font and material with fallbacks, fetch a text mesh generator from the cache
 * and place its block by anchor and alignment. They then branch on m_PixelCorrect: one way works
 * in whole pixels, the other scales the text with the transform in viewport units. A placement
 * change in RenderGUIElement needs its match in GetScreenRect, or the hit area drifts from the
 * drawn text.
 */
#include "Runtime/Text/GUIText.h"

#include <cmath>

#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/UTF16String.h"

namespace TextRenderingPrivate
{
namespace guitext
{
IMPLEMENT_OBJECT_SERIALIZE(GUIText, s_GUITextTransfer);

// The built-in font as this element class last found it.
int32_t s_DefaultFontID = 0;

// Halves go up for negative values as well: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
float RoundHalfUp(float value)
{
    return std::floor(value + 0.5f);
}

// Non-pixel-correct scale: layout units to viewport units.
Vector2f ViewportScale(const Font& font, const Transform& transform)
{
    const Vector3f scale = transform.GetLossyScale();
    // Y is negated because layout runs down and the viewport runs up. With a pixel scale of 0.2
    // and a lossy scale of (1, 1) the result is (0.01, -0.01).
    const float k = font.m_PixelScale * 0.05f;
    return Vector2f(scale.x * k, scale.y * -k);
}

// Scale acts first, then translation: x becomes sx * x + tx, so the offsets are in target units.
Matrix4x4f TranslateScale(float tx, float ty, float sx, float sy)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix.Get(0, 0) = sx;
    matrix.Get(1, 1) = sy;
    matrix.Get(0, 3) = tx;
    matrix.Get(1, 3) = ty;
    return matrix;
}
}

void GUIText::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &guitext::s_GUITextTransfer);
}

void GUIText::CleanupClass()
{
    // Forgets the cached font, so a later start of the class looks it up again.
    guitext::s_DefaultFontID = 0;
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

GUIText::GUIText(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode) {}

GUIText::~GUIText() = default;

template<class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Text, "m_Text", 0x800);
    transfer.Transfer(m_Anchor, "m_Anchor", 0x800);
    transfer.Transfer(m_Alignment, "m_Alignment", 0x800);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", 0x200000);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
}

void GUIText::Reset()
{
    Super::Reset();
    m_PixelCorrect = true;
    m_Alignment = 0;
    m_Anchor = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

// Falls back for the font alone and neither reads nor fills the cached default ID, unlike
// GetFontAndMaterial.
Font* GUIText::GetFont() const
{
    if (Font* font = m_Font.Get())
        return font;
    return GetBuiltinDefaultFont();
}

// Font and material fall back separately: the element's own, then for the material the chosen
// font's, then the built-in font's. If the built-in font cannot be had, both come out null, even
// when the element has a font of its own. The material alone can also be null, so callers must
// test what they use.
void GUIText::GetFontAndMaterial(Font*& font, Material*& material)
{
    font = m_Font.Get();
    material = m_Material.Get();
    if (font != nullptr && material == nullptr)
        material = font->m_DefaultMaterial.Get();
    if (font != nullptr && material != nullptr)
        return;
    // The font is remembered by ID rather than by pointer, so once it no longer resolves it is
    // looked up anew.
    Font* defaultFont = PPtr<Font>(guitext::s_DefaultFontID).Get();
    const bool justLookedUp = defaultFont == nullptr;
    if (justLookedUp)
    {
        defaultFont = GetBuiltinDefaultFont();
        guitext::s_DefaultFontID = defaultFont != nullptr ? defaultFont->GetInstanceID() : 0;
    }
    Material* defaultMaterial = defaultFont != nullptr ? defaultFont->m_DefaultMaterial.Get() : nullptr;
    // A missing default material counts as a failure just after a lookup; with a cached font it
    // passes on as null, without logging again.
    if (defaultFont == nullptr || (justLookedUp && defaultMaterial == nullptr))
    {
        LogString(defaultFont == nullptr ? "Couldn't load default font!" : "Couldn't load default font material!");
        font = nullptr;
        material = nullptr;
        return;
    }
    if (font == nullptr)
        font = defaultFont;
    if (material == nullptr)
        material = defaultMaterial;
}

TextMeshGenerator* GUIText::GetGenerator(Font& font)
{
    const UTF16String text(m_Text.c_str(), m_Text.size());
    // Drawing and GetScreenRect build the same request here, so both measure the same layout. The
    // result can be null.
    return TextMeshGeneratorCache::Get(ComponentTextRequest(*this, text, &font, m_PixelCorrect), GetFontFrameCount());
}

// Gives the block's shift from the element's point. The drawn mesh takes the alignment part as
// well; the hit rectangle leaves it out, as it needs the block's edge.
Vector2f GUIText::GetBlockOffset(const TextMeshGenerator& generator, bool withAlignment) const
{
    const float width = generator.GetRect().width;
    const float height = generator.GetRect().height;
    Vector2f offset = generator.GetTextOffset(Rectf(0.0f, 0.0f, -width, 2.0f * height));
    if (!withAlignment)
        return offset;
    if (m_Alignment == 1)
        offset.x += m_PixelCorrect ? guitext::RoundHalfUp(width / 2.0f) : width / 2.0f;
    else if (m_Alignment == 2)
        offset.x += width;
    return offset;
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    GfxDevice* device = CurrentGfxDevice();
    Transform* transform = GetGameObject().GetTransform<Transform>();
    // The early returns come before any device state is touched, so they have nothing to restore.
    if (font == nullptr || material == nullptr || device == nullptr || transform == nullptr)
        return;
    TextMeshGenerator* generator = GetGenerator(*font);
    Mesh* mesh = generator != nullptr ? generator->GetMesh() : nullptr;
    if (mesh == nullptr || mesh->GetIndexBuffer().empty())
        return;

    // Saved because the drawing below replaces device matrices; the next element of the layer must
    // find them as they were.
    const Matrix4x4f world = device->GetWorldMatrix();
    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f projection = device->GetProjectionMatrix();
    const Vector2f offset = GetBlockOffset(*generator, true);
    const Vector3f position = transform->GetPosition();
    if (m_PixelCorrect)
    {
        SetDeviceOrthoForRect(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), *device, false, false);
        // The position is a fraction of the camera's rectangle, and the pixel offset is added
        // before rounding: 0.5 of 801 pixels plus 10 is 410.5, which becomes 411.
        const float sx = guitext::RoundHalfUp(position.x * cameraRect.width + m_PixelOffset.x);
        const float sy = guitext::RoundHalfUp(position.y * cameraRect.height + m_PixelOffset.y);
        // Translate (sx, sy), flip y, translate (ox, -oy): layout space (y down) onto the screen.
        device->SetViewMatrix(guitext::TranslateScale(sx + offset.x, sy + offset.y, 1.0f, -1.0f));
    }
    else
    {
        // With a unit projection the transform's position is used directly as a viewport
        // coordinate. m_PixelOffset plays no part in this mode.
        Matrix4x4f ortho;
        SetOrthoMatrixFromRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f), ortho);
        device->SetProjectionMatrix(ortho);
        const Vector2f scale = guitext::ViewportScale(*font, *transform);
        // The minus on y cancels the negative scale: an offset of 10 with scale -0.01 moves the
        // text up by 0.1, the same direction as in the pixel branch.
        device->SetViewMatrix(
            guitext::TranslateScale(position.x + offset.x * scale.x, position.y - offset.y * scale.y, scale.x, scale.y));
    }
    ShaderPassContext* context = GetGlobalShaderPassContext();
    const Shader* shader = material->GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int32_t passes = material->GetPassCount();
    // A pass without bindings is skipped. Without a context nothing is drawn, but the matrices are
    // still restored.
    for (int32_t pass = 0; pass < passes && context != nullptr; ++pass)
        if (const VertexInputBindings* bindings = material->SetPass(pass, *context, subShader))
            DrawMeshForText(*bindings, *mesh);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
    device->SetProjectionMatrix(projection);
}

// The camera rectangle is ignored: the result is in pixels of the whole screen, the space in which
// GUILayer::HitTest builds its point.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Font* font = nullptr;
    Material* material = nullptr;
    GetFontAndMaterial(font, material);
    Transform* transform = GetGameObject().GetTransform<Transform>();
    const ScreenManager* screen = GetScreenManagerInstance();
    // The material is not tested, since measuring needs just the font.
    if (font == nullptr || transform == nullptr || screen == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    TextMeshGenerator* generator = GetGenerator(*font);
    if (generator == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const float width = generator->GetRect().width;
    const float height = generator->GetRect().height;
    const Vector2f offset = GetBlockOffset(*generator, false);
    const float screenWidth = float(screen->GetWidth());
    const float screenHeight = float(screen->GetHeight());
    const Vector3f position = transform->GetPosition();
    if (m_PixelCorrect)
    {
        const float sx = guitext::RoundHalfUp(position.x * screenWidth + m_PixelOffset.x);
        const float sy = guitext::RoundHalfUp(position.y * screenHeight + m_PixelOffset.y);
        // The anchor point marks the block's top, while a rectangle starts at its bottom: with sy
        // 300, no offset and height 40 it spans 260 to 300.
        return Rectf(offset.x + sx, offset.y + sy - height, width, height);
    }
    const Vector2f scale = guitext::ViewportScale(*font, *transform);
    Rectf rect((position.x + offset.x * scale.x) * screenWidth, (position.y - offset.y * scale.y) * screenHeight,
               width * scale.x * screenWidth, height * scale.y * screenHeight);
    // A negative y scale gives a negative height, which HitTest could never match. At y 0.5 on a
    // 600-pixel screen, height 10 and scale -0.01 give y 300 and height -60, turned into y 240 and
    // height 60.
    if (rect.height < 0.0f)
    {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return rect;
}
}

IMPLEMENT_OBJECT_CLASS(TextRenderingPrivate::GUIText, &TextRenderingPrivate::GUIText::InitializeClass, nullptr,
                       &TextRenderingPrivate::GUIText::CleanupClass)

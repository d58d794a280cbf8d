/*
 * Draws a texture as a nine-slice grid of vertices in a pixel projection the size of the camera
 * rectangle. RenderGUIElement compares the texture's size and mip skip with the cached values, has
 * RebuildSheet renew the property sheet when they differ, then passes the rectangle from
 * GetScreenRect to DrawWithBorders. The sheet carries the texture and its scale, while colour and
 * borders go into the vertices at draw time. The object owns one reference to the sheet, released
 * on each rebuild and in the destructor.
 */
#include "Runtime/Text/GUITexture.h"

#include <cmath>

#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Camera/RenderLoops/DrawGUITexture.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/Transform.h"

namespace guitexture
{
IMPLEMENT_OBJECT_SERIALIZE(GUITexture, s_GUITextureTransfer);

// A texture without mips reports 0, so a change of the global mip skip does not make its sheet
// stale.
int32_t MipSkipFor(const Texture& texture)
{
    return texture.HasMipChain() ? Texture::GetGlobalMipSkip() : 0;
}

// Null when the internal material is missing; both callers check for it before asking for the
// runtime shader.
const Shader* InternalShader()
{
    const Material* material = GetGUITextureMaterial();
    return material != nullptr ? material->GetShader() : nullptr;
}

// Halves round up for negative values too: 2.5 gives 3 and -2.5 gives -2. Rectangles that share an
// edge therefore snap to the same pixel.
float Snap(float value)
{
    return std::floor(value + 0.5f);
}
} // namespace guitexture

IMPLEMENT_OBJECT_CLASS(GUITexture, &GUITexture::InitializeClass, nullptr, &GUITexture::CleanupClass)

void GUITexture::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &guitexture::s_GUITextureTransfer);
}

// Replaces the table entry with null, so the class no longer points at the transfer functions
// after cleanup.
void GUITexture::CleanupClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

GUITexture::GUITexture(MemoryLabel label, ObjectCreationMode mode) : GUIElement(label, mode), m_CachedMipSkip(Texture::GetGlobalMipSkip()) {}

// The sheet stays null if no rebuild ever found a texture, hence the check.
GUITexture::~GUITexture()
{
    if (m_Sheet != nullptr)
        m_Sheet->Release(kMemShader);
}

template<class TransferFunction>
void GUITexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}

void GUITexture::Reset()
{
    Super::Reset();
    m_LeftBorder = m_RightBorder = m_TopBorder = m_BottomBorder = 0;
    // The same half grey and half alpha as the member's initial value. The texture and the pixel
    // inset are left as they are.
    m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
}

void GUITexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Runs after the base class has finished loading, when m_Texture holds its loaded reference.
    // The cached size is not updated here, so the first draw may rebuild once more.
    RebuildSheet();
}

Texture* GUITexture::GetTexture() const
{
    return m_Texture.Get();
}

void GUITexture::SetTexture(Texture* texture)
{
    m_Texture = PPtr<Texture>(texture);
    // The caches must be filled with the values RenderGUIElement compares against, or the next
    // draw would rebuild the sheet again.
    m_CachedWidth = texture != nullptr ? texture->GetDataWidth() : 0;
    m_CachedHeight = texture != nullptr ? texture->GetDataHeight() : 0;
    m_CachedMipSkip = texture != nullptr ? guitexture::MipSkipFor(*texture) : Texture::GetGlobalMipSkip();
    RebuildSheet();
}

void GUITexture::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    RebuildSheet();
}

void GUITexture::RebuildSheet()
{
    const Shader* shader = guitexture::InternalShader();
    const Texture* texture = m_Texture.Get();
    // Without a texture the current sheet is kept; RenderGUIElement returns before using it in
    // that state.
    if (texture == nullptr)
        return;
    if (m_Sheet != nullptr)
        m_Sheet->Release(kMemShader);
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    // Without a runtime shader a plain sheet is made, so m_Sheet is set after every rebuild that
    // has a texture.
    m_Sheet = runtime != nullptr ? runtime->CreatePropertySheet(kMemShader) : VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    // The name is looked up once and the id kept for all elements.
    static const int32_t s_MainTex = ShaderPropertyName::Find("_MainTex");
    m_Sheet->SetTextureId(s_MainTex, texture->GetTextureID(), texture->GetDimension());
    // The scale and offset are written only once the sheet is known to hold the texture property.
    if (!m_Sheet->HasProperty(s_MainTex))
        return;
    float scaleX = 1.0f, scaleY = 1.0f;
    GetGUITextureScale(*texture, scaleX, scaleY);
    m_Sheet->SetTextureScaleOffset(s_MainTex, scaleX, scaleY, 0.0f, 0.0f);
}

Rectf GUITexture::GetScreenRect(const Rectf& cameraRect)
{
    const Transform* transform = GetGameObject().GetTransform<Transform>();
    if (transform == nullptr)
        return Rectf();
    const Vector3f p = transform->GetPosition();
    const Vector3f s = transform->GetLossyScale();
    const float w = cameraRect.width, h = cameraRect.height;
    const Rectf& inset = m_PixelInset;
    // Edges are worked out in pixels from the camera rectangle's corner. With x position 0.5, x
    // scale 0.2, a camera 1000 wide and an inset of x 10 and width 20, the left edge is 0.4 * 1000
    // + 10 = 410, the right edge 0.6 * 1000 + 30 = 630, and the width 220.
    const float x = (p.x - s.x * 0.5f) * w + inset.x;
    const float y = (p.y - s.y * 0.5f) * h + inset.y;
    return Rectf(x, y, (p.x + s.x * 0.5f) * w + inset.x + inset.width - x, (p.y + s.y * 0.5f) * h + inset.y + inset.height - y);
}

void GUITexture::RenderGUIElement(const Rectf& cameraRect)
{
    const Texture* texture = m_Texture.Get();
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (texture == nullptr || device == nullptr)
        return;
    // The cached values catch a texture that was resized or reloaded in place, where the reference
    // itself stays the same.
    if (m_Sheet == nullptr || texture->GetDataWidth() != m_CachedWidth || texture->GetDataHeight() != m_CachedHeight ||
        guitexture::MipSkipFor(*texture) != m_CachedMipSkip)
    {
        m_CachedWidth = texture->GetDataWidth();
        m_CachedHeight = texture->GetDataHeight();
        m_CachedMipSkip = guitexture::MipSkipFor(*texture);
        RebuildSheet();
    }
    // The three matrices are saved because the pixel projection replaces them, and whatever is
    // drawn next expects the camera's own.
    const Matrix4x4f world = device->GetWorldMatrix();
    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f projection = device->GetProjectionMatrix();
    // The origin is zero, not the camera rectangle's x and y, because GetScreenRect returns
    // positions relative to that rectangle.
    SetDeviceOrthoForRect(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), *device, true, false);
    DrawWithBorders(GetScreenRect(cameraRect), *texture);
    device->SetWorldMatrix(world);
    device->SetViewMatrix(view);
    device->SetProjectionMatrix(projection);
}

// Every border count, zero included, draws the 16-vertex grid, rows from the rectangle's bottom.
void GUITexture::DrawWithBorders(const Rectf& rect, const Texture& texture)
{
    using guitexture::Snap;
    const Shader* shader = guitexture::InternalShader();
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    ShaderPassContext* context = GetGlobalShaderPassContext();
    GfxDevice& device = *CurrentGfxDevice();
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0 || context == nullptr || m_Sheet == nullptr)
        return;
    // The outer edges are snapped before the borders are added, so whole-number borders keep the
    // inner edges on whole pixels as well.
    const float x0 = Snap(rect.x), x1 = Snap(rect.x + rect.width);
    const float y0 = Snap(rect.y), y1 = Snap(rect.y + rect.height);
    const float imageWidth = float(texture.GetDataWidth()), imageHeight = float(texture.GetDataHeight());
    const float left = float(m_LeftBorder), right = float(m_RightBorder), top = float(m_TopBorder), bottom = float(m_BottomBorder);
    // Positions use border pixels directly while coordinates divide them by the image size, so
    // corners do not stretch. With edges 10 and 111, borders of 16 and an image 64 wide, xs is 10,
    // 26, 95, 111 and us is 0, 0.25, 0.75, 1.
    const float xs[4] = {x0, x0 + left, x1 - right, x1};
    const float us[4] = {0.0f, left / imageWidth, 1.0f - right / imageWidth, 1.0f};
    const float ys[4] = {y0, y0 + bottom, y1 - top, y1};
    const float vs[4] = {0.0f, bottom / imageHeight, 1.0f - top / imageHeight, 1.0f};
    DynamicVBO& vbo = device.GetDynamicVBO();
    DynamicVBOChunkHandle chunk;
    if (!WriteGUITextureGrid(vbo, xs, us, ys, vs, ColorToRGBA32(m_Color), chunk))
        return;
    Lumisyn::SubShader& subShader = runtime->GetActiveSubShader();
    // The chunk is written once and drawn again for each pass; a pass that yields no bindings is
    // skipped.
    for (int32_t i = 0; i < subShader.GetPassCount(); ++i)
        if (const VertexInputBindings* bindings = subShader.GetPass(i)->ApplyPass(0, m_Sheet, *context, shader, nullptr))
            DrawGUITextureChunk(vbo, chunk, *bindings);
}

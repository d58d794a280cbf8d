/*
 * Draws a texture as a single quad over the element's rectangle, with m_UvWindow choosing the part
 * that shows. The setters store a changed value and mark dirty what depends on it.
 * GetDisplayTexture decides which texture counts, and both the native sizing and the mesh building
 * go by its answer.
 */
#include "ScriptingAPI/UI/Graphics/RawImage.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
void RawImage::Construct()
{
    m_SourceTexture = nullptr;
    m_UvWindow = Rect{0.0f, 0.0f, 1.0f, 1.0f};
    MaskableGraphicElement::Construct();
    // Comes after the base's Construct so that the base cannot overwrite the choice.
    SetPopulateThroughMesh(false);
}

void RawImage::SetTexture(Texture* value)
{
    if (VornaEngine::Object::OperatorEquals(m_SourceTexture.Get(), value))
        return;
    m_SourceTexture = value;
    // The geometry depends on the texture as well, because OnPopulateMesh scales the coordinates
    // by its size and texel size.
    MarkGeometryDirty();
    MarkMaterialDirty();
}

void RawImage::SetUvWindow(Rect value)
{
    if (m_UvWindow.x == value.x && m_UvWindow.y == value.y && m_UvWindow.width == value.width && m_UvWindow.height == value.height)
        return;
    m_UvWindow = value;
    // The window only enters the vertices, so the material is left alone.
    MarkGeometryDirty();
}

Managed::Ref<Texture> RawImage::GetDisplayTexture()
{
    // The element's own texture comes first, then the main texture of the draw material, then the
    // shared white one. The engine's bool test also passes over destroyed textures.
    if (VornaEngine::Object::OperatorBool(m_SourceTexture.Get()))
        return m_SourceTexture;
    Managed::Ref<Material> material = GetDrawMaterial();
    if (VornaEngine::Object::OperatorBool(material.Get()))
        if (Managed::Ref<Texture> main = material->GetMainTexture(); VornaEngine::Object::OperatorBool(main.Get()))
            return main;
    return Managed::Ref<Texture>(s_SharedWhiteTexture.Get());
}

void RawImage::FitToNativeSize()
{
    Managed::Ref<Texture> texture = GetDisplayTexture();
    if (!VornaEngine::Object::OperatorBool(texture.Get()))
        return;
    // Only the part inside the window counts: a texture 256 wide with a window width of 0.5 gives
    // 128, rounded to a whole number.
    const float width = float(Mathf::RoundToInteger(float(texture->GetWidth()) * m_UvWindow.width));
    const float height = float(Mathf::RoundToInteger(float(texture->GetHeight()) * m_UvWindow.height));
    RectTransform* rect = GetOwnRectTransform();
    // Both anchors are brought to one point so that the size delta alone gives the size; with the
    // anchors apart, the parent's size would be added.
    rect->SetAnchorMax(rect->GetAnchorMin());
    rect->SetSizeDelta(Vector2{width, height});
}

void RawImage::OnPopulateMesh(VertexHelper* vertices)
{
    Managed::Ref<Texture> texture = GetDisplayTexture();
    // Emptied before the texture test, so an element without a texture ends up with no geometry
    // instead of stale vertices.
    vertices->ResetStreams();
    if (!VornaEngine::Object::OperatorBool(texture.Get()))
        return;
    const Rect r = GetPixelSnappedRect();
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const Vector2 texel = texture->GetTexelSize();
    // The factor is 1 when the texel size is one over the texture's size. A width of 200 with a
    // texel of 1/256 gives 0.78125, which scales the window to match.
    const float sx = float(texture->GetWidth()) * texel.x, sy = float(texture->GetHeight()) * texel.y;
    const Color32 color = Color32::FromColor(GetTintColor());
    const Rect& w = m_UvWindow;
    // The corners go round the rectangle from (x0, y0) by way of (x0, y1), so vertices 0 and 2 are
    // opposite and the two triangles below share that diagonal.
    vertices->PushVertexSimple(Vector3{x0, y0, 0.0f}, color, Vector2{w.GetXMin() * sx, w.GetYMin() * sy});
    vertices->PushVertexSimple(Vector3{x0, y1, 0.0f}, color, Vector2{w.GetXMin() * sx, w.GetYMax() * sy});
    vertices->PushVertexSimple(Vector3{x1, y1, 0.0f}, color, Vector2{w.GetXMax() * sx, w.GetYMax() * sy});
    vertices->PushVertexSimple(Vector3{x1, y0, 0.0f}, color, Vector2{w.GetXMax() * sx, w.GetYMin() * sy});
    vertices->PushTriangle(0, 1, 2);
    vertices->PushTriangle(2, 3, 0);
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(RawImage, "VornaEngine.UI", "RawImage", GetUIAssembly, Managed::kClassPublic)
    using VornaEngine::Serialization::FormerlySerializedAsAttribute;
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kRawImageMenu, 12);
    // Data saved with this field under the name m_Tex still loads because of the second attribute.
    VORNA_FIELD(m_SourceTexture).Attribute<VornaEngine::SerializeField>().Attribute<FormerlySerializedAsAttribute>("m_Tex");
    VORNA_FIELD(m_UvWindow).Attribute<VornaEngine::SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_texture", GetTexture);
    VORNA_NAMED_METHOD("set_texture", SetTexture);
    VORNA_NAMED_METHOD("get_uvWindow", GetUvWindow);
    VORNA_NAMED_METHOD("set_uvWindow", SetUvWindow);
    VORNA_NAMED_METHOD("get_displayTexture", GetDisplayTexture).Override();
    VORNA_METHOD(FitToNativeSize).Override();
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh").Override();
VORNA_CLASS_END

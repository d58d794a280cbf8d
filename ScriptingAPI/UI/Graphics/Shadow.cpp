/*
 * Inserts shifted, tinted copies of a graphic's vertices ahead of the originals. The setters store
 * a value and mark the graphic's geometry; when the mesh is rebuilt, ModifyMesh hands its single
 * offset to ShadeMesh. That exports the mesh to a pooled vertex list, runs EmitShadowPass once per
 * offset and writes the list back.
 */
#include "ScriptingAPI/UI/Graphics/Shadow.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/ListPoolCache.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"

namespace VornaEngine::UI
{
// These values match the member initializers in the header, so change both together.
void Shadow::Construct()
{
    m_ShadeColor = Color{0.0f, 0.0f, 0.0f, 0.5f};
    m_ShadeOffset = Vector2{1.0f, -1.0f};
    m_ScaleByGraphicAlpha = true;
}

void Shadow::SetShadeColor(Color value)
{
    m_ShadeColor = value;
    MarkGraphicGeometry();
}

void Shadow::SetShadeOffset(Vector2 value)
{
    auto clamp = [](float v) { return v > kMaxShadeOffset ? kMaxShadeOffset : (v < -kMaxShadeOffset ? -kMaxShadeOffset : v); };
    // Clamping comes before the comparison: asking for 700 while the offset is already 600 counts
    // as no change.
    const Vector2 clamped{clamp(value.x), clamp(value.y)};
    if (clamped == m_ShadeOffset)
        return;
    m_ShadeOffset = clamped;
    MarkGraphicGeometry();
}

void Shadow::SetScaleByGraphicAlpha(bool value)
{
    m_ScaleByGraphicAlpha = value;
    MarkGraphicGeometry();
}

void Shadow::EmitShadowPass(VertexList* vertices, Color32 color, int32_t start, int32_t end, float x, float y)
{
    if (vertices == nullptr)
        Managed::ThrowNullReference();
    // Room for the whole pass is made at once, so the Add calls in the loop need not grow the
    // list.
    const int32_t needed = vertices->GetCount() + end - start;
    if (vertices->GetCapacity() < needed)
        vertices->Reserve(needed);
    for (int32_t i = start; i < end; ++i)
    {
        // Held by value, so it stays valid while Add changes the list. The untouched copy is
        // appended first, then the slot at i is overwritten with the shadow.
        UIVertex vertex = (*vertices)[i];
        vertices->Add(vertex);
        vertex.position.x += x;
        vertex.position.y += y;
        uint8_t alpha = color.a;
        // Slot i still holds the source here, so its alpha is the original one: shadow alpha 128
        // over vertex alpha 200 gives 128 * 200 / 255 = 100.
        if (m_ScaleByGraphicAlpha)
            alpha = uint8_t(int32_t(color.a) * int32_t((*vertices)[i].color.a) / 255);
        vertex.color = Color32{color.r, color.g, color.b, alpha};
        (*vertices)[i] = vertex;
    }
}

void Shadow::ShadeMesh(VertexHelper* vertices, const Vector2* offsets, int32_t passCount)
{
    if (!IsOperating())
        return;
    if (vertices == nullptr)
        Managed::ThrowNullReference();
    ScopedList<UIVertex> list;
    vertices->ExportTriangleList(list.Get());
    const int32_t n = list->GetCount();
    // Each pass appends n vertices to the first n. With 6 vertices and 4 passes that makes 30, the
    // sources ending up in 24 to 29. A single pass reserves for itself.
    if (passCount > 1 && list->GetCapacity() < (passCount + 1) * n)
        list->Reserve((passCount + 1) * n);
    for (int32_t pass = 0; pass < passCount; ++pass)
        EmitShadowPass(list.Get(), Color32::FromColor(m_ShadeColor), pass * n, (pass + 1) * n, offsets[pass].x, offsets[pass].y);
    vertices->ResetStreams();
    vertices->ReplaceFromTriangleList(list.Get());
}

void Shadow::ModifyMesh(VertexHelper* vertices)
{
    ShadeMesh(vertices, &m_ShadeOffset, 1);
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(Shadow, "VornaEngine.UI", "Shadow", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kShadowMenu, 14);
    VORNA_FIELD(m_ShadeColor).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_ShadeOffset).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_ScaleByGraphicAlpha).Attribute<VornaEngine::SerializeField>();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_shadeColor", GetShadeColor);
    VORNA_NAMED_METHOD("set_shadeColor", SetShadeColor);
    VORNA_NAMED_METHOD("get_shadeOffset", GetShadeOffset);
    VORNA_NAMED_METHOD("set_shadeOffset", SetShadeOffset);
    VORNA_NAMED_METHOD("get_scaleByGraphicAlpha", GetScaleByGraphicAlpha);
    VORNA_NAMED_METHOD("set_scaleByGraphicAlpha", SetScaleByGraphicAlpha);
    VORNA_METHOD(EmitShadowPass);
    // The older entry point.
    VORNA_NAMED_METHOD("ApplyShadow", EmitShadowPass);
    // The cast picks the VertexHelper overload, as the header also brings in the base's ModifyMesh
    // overloads.
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::ModifyMesh)>("ModifyMesh").Override();
VORNA_CLASS_END

// VornaEngine.UI.Shadow: draws a tinted copy of its graphic's geometry, moved by an offset,
// behind it (optionally its alpha scaled by each vertex's own). Outline draws four such copies.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/Graphics/MeshEffectBase.h"

namespace VornaEngine::UI
{
class Shadow : public MeshEffectBase
{
    VORNA_CLASS(Shadow, MeshEffectBase)
public:
    using VertexList = System::Collections::Generic::List<UIVertex>;
    static constexpr float kMaxShadeOffset = 600.0f;

    void Construct();

    Color GetShadeColor() const { return m_ShadeColor; }
    // Stores and marks the geometry, changed or not.
    void SetShadeColor(Color value);
    Vector2 GetShadeOffset() const { return m_ShadeOffset; }
    // Each component kept within ±600; a nearly equal offset does nothing.
    void SetShadeOffset(Vector2 value);
    bool GetScaleByGraphicAlpha() const { return m_ScaleByGraphicAlpha; }
    void SetScaleByGraphicAlpha(bool value);

    // The vertices [start, end) become the shadow, moved by (x, y) in the colour, and copies of
    // the sources follow at the end of the list (drawn over the shadow).
    void EmitShadowPass(VertexList* vertices, Color32 color, int32_t start, int32_t end, float x, float y);
    void ModifyMesh(VertexHelper* vertices) override;
    using MeshEffectBase::ModifyMesh;

    // The mesh shaded once per offset, each pass shading the unchanged sources the pass before it
    // appended; nothing while the effect is off.
    void ShadeMesh(VertexHelper* vertices, const Vector2* offsets, int32_t passCount);

    Color m_ShadeColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vector2 m_ShadeOffset{1.0f, -1.0f};
    bool m_ScaleByGraphicAlpha = true;
};
}

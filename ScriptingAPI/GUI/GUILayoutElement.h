// One rectangle request of the automatic layout: a width and height range, stretch weights and
// a style; the layout pass gives it its rectangle. Groups, scroll groups and wrapped text derive
// from it (VornaEngine.GUILayoutEntry).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class RectOffset;

// A style's or a group's four offsets read once.
struct GUILayoutEdges
{
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
    static GUILayoutEdges Of(RectOffset* offset);
};

class GUILayoutElement : public System::Object
{
    VORNA_CLASS(GUILayoutElement, System::Object)
public:
    ~GUILayoutElement() override = default;

    void ConstructWithSizes(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style);
    void ConstructWithOptions(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style, System::Array* options);
    // ConstructWithOptions for a content request of exactly this class, given the size it measured
    // and its style's layout fields (the style is not null): the style's and the options'
    // application of this class, without their virtual calls. Inline: every content request of
    // every layout event constructs one.
    void ConstructForContent(const Vector2& size, GUIStyle* style, const GUIStyleLayoutFields& fields, System::Array* options)
    {
        m_MinWidth = m_MaxWidth = size.x;
        m_MinHeight = m_MaxHeight = size.y;
        ApplyStyleFields(style, fields);
        if (options != nullptr)
            GUILayoutElement::ApplyOptions(options);
    }

    virtual RectOffset* GetMargin();
    virtual void ComputeWidths() {}
    virtual void ComputeHeights() {}
    virtual void PlaceHorizontally(float x, float width);
    virtual void PlaceVertically(float y, float height);
    virtual void ApplyStyle(GUIStyle* style);
    virtual void ApplyOptions(System::Array* options);
    virtual Managed::Ref<System::String> ToDebugString();

    GUIStyle* GetStyle() const { return m_Style.Get(); }
    // Every field back to zero and no style, as a new element is before its construction.
    void ClearFields();
    // The same, but the none style (given, as the caller looked it up) stays: it lives for the
    // whole run, and a spare element taken for a request of the none style again then spares the
    // pair of count changes.
    void ClearFieldsKeepingNoneStyle(const GUIStyle* none);
    // Stores the style and applies it.
    void SetStyle(GUIStyle* style);
    // The rectangle answered by requests that have none (layout and used events, errors).
    static Rect DummyRect() { return Rect{0.0f, 0.0f, 1.0f, 1.0f}; }

    float m_MinWidth;
    float m_MaxWidth;
    float m_MinHeight;
    float m_MaxHeight;
    Rect m_Rect;
    int32_t m_StretchWidth;
    int32_t m_StretchHeight;

    static int32_t s_IndentDepth;

protected:
    // This class's style application, given the style's layout fields.
    void ApplyStyleFields(GUIStyle* style, const GUIStyleLayoutFields& fields)
    {
        m_StretchWidth = fields.fixedWidth == 0.0f && fields.stretchWidth ? 1 : 0;
        m_StretchHeight = fields.fixedHeight == 0.0f && fields.stretchHeight ? 1 : 0;
        m_Style = style;
    }

    Managed::Ref<GUIStyle> m_Style;
};
}

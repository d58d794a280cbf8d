/*
 * Holds what each layout request shares: filling a size range and stretch weights from a style and
 * options, and storing the rectangle the layout pass decides on. Construction goes sizes, then
 * style, then options, so an option overrides what the style asked for. Placement arrives one axis
 * at a time, so x and width can be settled while y and height still hold old values. The block at
 * the end registers the fields and methods under the names managed code sees, which partly differ
 * from the ones here.
 */
#include "ScriptingAPI/GUI/GUILayoutElement.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/GUILayoutOption.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/RectOffset.h"

namespace VornaEngine
{
int32_t GUILayoutElement::s_IndentDepth = 0;

GUILayoutEdges GUILayoutEdges::Of(RectOffset* offset)
{
    // A null offset raises the managed null reference error before any edge is read.
    if (offset == nullptr)
        Managed::ThrowNullReference();
    return GUILayoutEdges{offset->GetLeft(), offset->GetRight(), offset->GetTop(), offset->GetBottom()};
}

void GUILayoutElement::ConstructWithSizes(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style)
{
    m_MinWidth = minWidth;
    m_MaxWidth = maxWidth;
    m_MinHeight = minHeight;
    m_MaxHeight = maxHeight;
    // SetStyle calls the virtual ApplyStyle, so a derived class must have whatever its override
    // writes to ready before this line runs.
    SetStyle(style != nullptr ? style : GUIStyle::GetNone());
}

void GUILayoutElement::ConstructWithOptions(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                            System::Array* options)
{
    ConstructWithSizes(minWidth, maxWidth, minHeight, maxHeight, style);
    // Must follow the style: applying a style overwrites both stretch weights and would undo the
    // zero that a fixed or maximum size option sets.
    ApplyOptions(options);
}

void GUILayoutElement::ClearFields()
{
    // The shared clearing may leave the none style in place, so the style is dropped separately
    // here.
    ClearFieldsKeepingNoneStyle(GUIStyle::GetNone());
    m_Style = nullptr;
}

void GUILayoutElement::ClearFieldsKeepingNoneStyle(const GUIStyle* none)
{
    m_MinWidth = m_MaxWidth = m_MinHeight = m_MaxHeight = 0.0f;
    m_Rect = Rect{0.0f, 0.0f, 0.0f, 0.0f};
    m_StretchWidth = m_StretchHeight = 0;
    if (m_Style.Get() != none)
        m_Style = nullptr;
}

void GUILayoutElement::SetStyle(GUIStyle* style)
{
    m_Style = style;
    ApplyStyle(style);
}

RectOffset* GUILayoutElement::GetMargin()
{
    // Needs a style to be set; an element fresh from ClearFields has none until it is constructed.
    return m_Style->GetMargin();
}

void GUILayoutElement::PlaceHorizontally(float x, float width)
{
    m_Rect.x = x;
    m_Rect.width = width;
}

void GUILayoutElement::PlaceVertically(float y, float height)
{
    m_Rect.y = y;
    m_Rect.height = height;
}

void GUILayoutElement::ApplyStyle(GUIStyle* style)
{
    // A fixed size beats the style's stretch flag: fixedWidth 80 with stretchWidth set still gives
    // a stretch weight of 0.
    ApplyStyleFields(style, GUIStyle::LayoutFieldsOf(style));
}

// Later options override earlier ones of the same kind.
void GUILayoutElement::ApplyOptions(System::Array* options)
{
    if (options == nullptr)
        return;
    for (int32_t i = 0; i < options->GetLength(); ++i)
    {
        auto* option = static_cast<GUILayoutOption*>(options->GetRef(i));
        // A null option raises an error instead of being skipped, and the options before it stay
        // applied.
        if (option == nullptr)
            Managed::ThrowNullReference();
        switch (option->GetKind())
        {
            case GUILayoutOption::kFixedWidth:
                m_MinWidth = m_MaxWidth = option->GetFloat();
                m_StretchWidth = 0;
                break;
            case GUILayoutOption::kFixedHeight:
                m_MinHeight = m_MaxHeight = option->GetFloat();
                m_StretchHeight = 0;
                break;
            // A minimum above the maximum pulls the maximum up, so 0 to 0 with a minimum of 50
            // becomes 50 to 50. The stretch weight is left as it was.
            case GUILayoutOption::kMinWidth:
                m_MinWidth = option->GetFloat();
                if (m_MaxWidth < m_MinWidth)
                    m_MaxWidth = m_MinWidth;
                break;
            // A maximum below the minimum pulls the minimum down, so 100 to 100 with a maximum of
            // 60 becomes 60 to 60. Unlike a minimum, it also ends stretching.
            case GUILayoutOption::kMaxWidth:
                m_MaxWidth = option->GetFloat();
                if (m_MinWidth > m_MaxWidth)
                    m_MinWidth = m_MaxWidth;
                m_StretchWidth = 0;
                break;
            case GUILayoutOption::kMinHeight:
                m_MinHeight = option->GetFloat();
                if (m_MaxHeight < m_MinHeight)
                    m_MaxHeight = m_MinHeight;
                break;
            case GUILayoutOption::kMaxHeight:
                m_MaxHeight = option->GetFloat();
                if (m_MinHeight > m_MaxHeight)
                    m_MinHeight = m_MaxHeight;
                m_StretchHeight = 0;
                break;
            case GUILayoutOption::kStretchWidth:
                m_StretchWidth = option->GetInt();
                break;
            case GUILayoutOption::kStretchHeight:
                m_StretchHeight = option->GetInt();
                break;
            // Kinds that mean nothing to a single element, such as spacing, pass through silently;
            // a group reads them in its own ApplyOptions.
            default:
                break;
        }
    }
    // A zero maximum is left alone even when the minimum is larger: a group's size pass takes zero
    // as "not given" and fills it from the children.
    if (m_MaxWidth != 0.0f && m_MaxWidth < m_MinWidth)
        m_MaxWidth = m_MinWidth;
    if (m_MaxHeight != 0.0f && m_MaxHeight < m_MinHeight)
        m_MaxHeight = m_MinHeight;
}

Managed::Ref<System::String> GUILayoutElement::ToDebugString()
{
    // The depth is shared by all elements; a group raises it while it prints its children.
    std::string text(size_t(s_IndentDepth), ' ');
    text += m_Style ? System::String::ToUTF8(m_Style->GetName().Get()) : std::string("NULL");
    // Positions are printed as start and end, not start and size. A plus sign after a range marks
    // a nonzero stretch weight.
    text += " " + GetClass().GetFullName() + " (" + std::to_string(m_Rect.x) + "," + std::to_string(m_Rect.GetXMax()) + "|" +
            std::to_string(m_Rect.y) + "," + std::to_string(m_Rect.y + m_Rect.height) + ")   -   W: " + std::to_string(m_MinWidth) +
            "-" + std::to_string(m_MaxWidth) + (m_StretchWidth != 0 ? "+" : "") + ", H: " + std::to_string(m_MinHeight) + "-" +
            std::to_string(m_MaxHeight) + (m_StretchHeight != 0 ? "+" : "");
    return System::String::New(text);
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutElement, "VornaEngine", "GUILayoutEntry", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("minWidth", m_MinWidth);
    VORNA_NAMED_FIELD("maxWidth", m_MaxWidth);
    VORNA_NAMED_FIELD("minHeight", m_MinHeight);
    VORNA_NAMED_FIELD("maxHeight", m_MaxHeight);
    VORNA_NAMED_FIELD("rect", m_Rect);
    VORNA_NAMED_FIELD("stretchWidth", m_StretchWidth);
    VORNA_NAMED_FIELD("stretchHeight", m_StretchHeight);
    VORNA_NAMED_FIELD("m_Style", m_Style);
    c.Static("indent", &VornaEngine::GUILayoutElement::s_IndentDepth);
    VORNA_CONSTRUCTOR(ConstructWithSizes);
    VORNA_CONSTRUCTOR(ConstructWithOptions);
    VORNA_METHOD(GetMargin).Virtual();
    VORNA_METHOD(ComputeWidths).Virtual();
    VORNA_METHOD(ComputeHeights).Virtual();
    VORNA_METHOD(PlaceHorizontally).Virtual();
    VORNA_METHOD(PlaceVertically).Virtual();
    VORNA_METHOD(ApplyStyle).Virtual();
    VORNA_METHOD(ApplyOptions).Virtual();
    VORNA_NAMED_METHOD("ToString", ToDebugString).Virtual();
    VORNA_NAMED_METHOD("get_style", GetStyle);
    VORNA_NAMED_METHOD("set_style", SetStyle);
VORNA_CLASS_END

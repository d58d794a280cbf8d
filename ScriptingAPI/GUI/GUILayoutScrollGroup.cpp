/*
 * Sizes a group whose content may be larger than its rectangle. The compute methods keep the
 * content's natural range in the m_Calc fields and publish a smaller one to the parent. The place
 * methods compare the room with the kept range and, when it falls short, place the content at its
 * natural minimum while m_Rect keeps the outer size. Widths must be placed before heights are
 * computed, since PlaceHorizontally decides on the horizontal bar whose height ComputeHeights
 * adds.
 */
#include "ScriptingAPI/GUI/GUILayoutScrollGroup.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/RectOffset.h"

namespace VornaEngine
{
namespace guiscrollgroup
{
// The content's own minimum is capped so a scroll area can shrink; a given size is kept.
void KeepGivenRange(float& minSize, float& maxSize, int32_t& stretch, float givenMin, float givenMax)
{
    // Zero stands for a size that was not given. A natural range of 200 to 300 with nothing given
    // leaves here as 32 to 300; with a given maximum of 150 it leaves as 32 to 150 and no longer
    // stretches.
    if (givenMin != 0.0f)
        minSize = givenMin;
    else if (minSize > 32.0f)
        minSize = 32.0f;
    if (givenMax != 0.0f)
    {
        maxSize = givenMax;
        stretch = 0;
    }
}
}

void GUILayoutScrollGroup::Construct()
{
    GUILayoutGroup::Construct();
    m_AllowHorizontalScroll = true;
    m_AllowVerticalScroll = true;
}

void GUILayoutScrollGroup::ComputeWidths()
{
    // Read before the zeroing below, which hides the given sizes from the base class.
    const float givenMin = m_MinWidth;
    const float givenMax = m_MaxWidth;
    if (m_AllowHorizontalScroll)
        m_MinWidth = m_MaxWidth = 0.0f;
    GUILayoutGroup::ComputeWidths();
    // Kept before the cap, because PlaceHorizontally must test the room against the natural
    // minimum and not against the capped 32.
    m_CalcMinWidth = m_MinWidth;
    m_CalcMaxWidth = m_MaxWidth;
    if (m_AllowHorizontalScroll)
        guiscrollgroup::KeepGivenRange(m_MinWidth, m_MaxWidth, m_StretchWidth, givenMin, givenMax);
}

void GUILayoutScrollGroup::ComputeHeights()
{
    const float givenMin = m_MinHeight;
    const float givenMax = m_MaxHeight;
    if (m_AllowVerticalScroll)
        m_MinHeight = m_MaxHeight = 0.0f;
    GUILayoutGroup::ComputeHeights();
    m_CalcMinHeight = m_MinHeight;
    m_CalcMaxHeight = m_MaxHeight;
    // Added after the natural heights are kept, so m_CalcMinHeight leaves the bar out;
    // PlaceVertically takes the bar off the room before comparing the two.
    if (m_NeedsHorizontalScrollbar)
    {
        const float bar = m_HorizontalScrollbar->GetFixedHeight() + float(m_HorizontalScrollbar->GetMargin()->GetTop());
        m_MinHeight += bar;
        m_MaxHeight += bar;
    }
    if (m_AllowVerticalScroll)
        guiscrollgroup::KeepGivenRange(m_MinHeight, m_MaxHeight, m_StretchHeight, givenMin, givenMax);
}

void GUILayoutScrollGroup::PlaceHorizontally(float x, float width)
{
    float clientWidth = width;
    if (m_NeedsVerticalScrollbar)
        clientWidth -= m_VerticalScrollbar->GetFixedWidth() + float(m_VerticalScrollbar->GetMargin()->GetLeft());
    // With 100 units of room and a natural minimum of 200, the content is placed 200 wide,
    // m_ClientWidth becomes 200 and m_Rect.width goes back to 100.
    if (m_AllowHorizontalScroll && clientWidth < m_CalcMinWidth)
    {
        m_NeedsHorizontalScrollbar = true;
        m_MinWidth = m_CalcMinWidth;
        m_MaxWidth = m_CalcMaxWidth;
        GUILayoutGroup::PlaceHorizontally(x, m_CalcMinWidth);
        m_Rect.width = width;
        m_ClientWidth = m_CalcMinWidth;
        return;
    }
    m_NeedsHorizontalScrollbar = false;
    if (m_AllowHorizontalScroll)
    {
        m_MinWidth = m_CalcMinWidth;
        m_MaxWidth = m_CalcMaxWidth;
    }
    GUILayoutGroup::PlaceHorizontally(x, clientWidth);
    m_Rect.width = width;
    m_ClientWidth = clientWidth;
}

// Content taller than the room gets a vertical bar; when no bar was needed before, the content
// is laid out again across the narrower width first.
void GUILayoutScrollGroup::PlaceVertically(float y, float height)
{
    float clientHeight = height;
    if (m_NeedsHorizontalScrollbar)
        clientHeight -= m_HorizontalScrollbar->GetFixedHeight() + float(m_HorizontalScrollbar->GetMargin()->GetTop());
    if (m_AllowVerticalScroll && clientHeight < m_CalcMinHeight)
    {
        if (!m_NeedsHorizontalScrollbar && !m_NeedsVerticalScrollbar)
        {
            // An outer width of 300 with a bar 15 wide and a left margin of 1 leaves 284. The
            // floor at m_CalcMinWidth keeps the PlaceHorizontally call below from asking for a
            // horizontal bar.
            m_ClientWidth = m_Rect.width - m_VerticalScrollbar->GetFixedWidth() - float(m_VerticalScrollbar->GetMargin()->GetLeft());
            if (m_ClientWidth < m_CalcMinWidth)
                m_ClientWidth = m_CalcMinWidth;
            // PlaceHorizontally sets m_Rect.width to the narrowed width, so the outer one is put
            // back afterwards.
            const float outerWidth = m_Rect.width;
            PlaceHorizontally(m_Rect.x, m_ClientWidth);
            ComputeHeights();
            m_Rect.width = outerWidth;
        }
        // The natural range stands in just while the base class places the content; the published
        // range returns afterwards.
        const float savedMin = m_MinHeight;
        const float savedMax = m_MaxHeight;
        m_MinHeight = m_CalcMinHeight;
        m_MaxHeight = m_CalcMaxHeight;
        GUILayoutGroup::PlaceVertically(y, m_CalcMinHeight);
        m_MinHeight = savedMin;
        m_MaxHeight = savedMax;
        m_Rect.height = height;
        m_ClientHeight = m_CalcMinHeight;
        return;
    }
    if (m_AllowVerticalScroll)
    {
        m_MinHeight = m_CalcMinHeight;
        m_MaxHeight = m_CalcMaxHeight;
    }
    GUILayoutGroup::PlaceVertically(y, clientHeight);
    m_Rect.height = height;
    m_ClientHeight = clientHeight;
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutScrollGroup, "VornaEngine", "GUIScrollGroup", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_FIELD("calcMinWidth", m_CalcMinWidth);
    VORNA_NAMED_FIELD("calcMaxWidth", m_CalcMaxWidth);
    VORNA_NAMED_FIELD("calcMinHeight", m_CalcMinHeight);
    VORNA_NAMED_FIELD("calcMaxHeight", m_CalcMaxHeight);
    VORNA_NAMED_FIELD("clientWidth", m_ClientWidth);
    VORNA_NAMED_FIELD("clientHeight", m_ClientHeight);
    VORNA_NAMED_FIELD("allowHorizontalScroll", m_AllowHorizontalScroll);
    VORNA_NAMED_FIELD("allowVerticalScroll", m_AllowVerticalScroll);
    VORNA_NAMED_FIELD("needsHorizontalScrollbar", m_NeedsHorizontalScrollbar);
    VORNA_NAMED_FIELD("needsVerticalScrollbar", m_NeedsVerticalScrollbar);
    VORNA_NAMED_FIELD("horizontalScrollbar", m_HorizontalScrollbar);
    VORNA_NAMED_FIELD("verticalScrollbar", m_VerticalScrollbar);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

/*
 * Sizes word-wrapped content, whose height depends on its width. Widths are measured from the
 * content first, and the height is then measured for the width held in the element's rectangle, so
 * ComputeHeights needs that width to be set before it runs. A limit of 0 means "not given", and
 * only such limits are filled from measurement.
 */
#include "ScriptingAPI/GUI/GUILayoutWrappedText.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace VornaEngine
{
void GUILayoutWrappedText::Construct(GUIStyle* style, GUIContent* content, System::Array* options)
{
    ConstructWithSizes(0.0f, 0.0f, 0.0f, 0.0f, style);
    m_Content = Managed::New<GUIContent>();
    m_Content->ConstructCopy(content);
    ApplyOptions(options);
    // ComputeHeights overwrites the height limits, so the given ones are kept apart. Without these
    // copies a height measured for one width would look like a given one at the next.
    m_ForcedMinHeight = m_MinHeight;
    m_ForcedMaxHeight = m_MaxHeight;
}

void GUILayoutWrappedText::ComputeWidths()
{
    if (m_MinWidth != 0.0f && m_MaxWidth != 0.0f)
        return;
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    m_Style->CalcMinMaxWidth(m_Content.Get(), minWidth, maxWidth);
    if (m_MinWidth == 0.0f)
        m_MinWidth = minWidth;
    if (m_MaxWidth == 0.0f)
        m_MaxWidth = maxWidth;
}

void GUILayoutWrappedText::ComputeHeights()
{
    if (m_ForcedMinHeight != 0.0f && m_ForcedMaxHeight != 0.0f)
        return;
    const float height = m_Style->CalcHeight(m_Content.Get(), m_Rect.width);
    m_MinHeight = m_ForcedMinHeight != 0.0f ? m_ForcedMinHeight : height;
    m_MaxHeight = m_ForcedMaxHeight != 0.0f ? m_ForcedMaxHeight : height;
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutWrappedText, "VornaEngine", "GUIWordWrapSizer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_NAMED_FIELD("m_Content", m_Content);
    VORNA_NAMED_FIELD("m_ForcedMinHeight", m_ForcedMinHeight);
    VORNA_NAMED_FIELD("m_ForcedMaxHeight", m_ForcedMaxHeight);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

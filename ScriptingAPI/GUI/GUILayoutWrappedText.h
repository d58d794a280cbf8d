// A layout request for word-wrapped content, whose height is measured for the width it was just
// given (VornaEngine.GUIWordWrapSizer).
#pragma once

#include "ScriptingAPI/GUI/GUILayoutElement.h"

namespace VornaEngine
{
class GUIContent;

class GUILayoutWrappedText : public GUILayoutElement
{
    VORNA_CLASS(GUILayoutWrappedText, GUILayoutElement)
public:
    void Construct(GUIStyle* style, GUIContent* content, System::Array* options);

    void ComputeWidths() override;
    void ComputeHeights() override;

    Managed::Ref<GUIContent> m_Content;
    float m_ForcedMinHeight;
    float m_ForcedMaxHeight;
};
}

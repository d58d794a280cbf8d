// VornaEngine.TextMesh: the 3D text component's text, font and alignment; the engine rebuilds
// the mesh only when a value changes.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Text/Font.h"

namespace VornaEngine
{
class TextMesh : public Component
{
    VORNA_CLASS(TextMesh, Component)
public:
    Managed::Ref<System::String> GetText();
    void SetText(System::String* text);
    Managed::Ref<Font> GetFont();
    void SetFont(Font* font);
    // 0 left, 1 centre, 2 right.
    int32_t GetAlignment();
    void SetAlignment(int32_t alignment);
};
}

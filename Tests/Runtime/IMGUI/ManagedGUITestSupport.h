// What the managed-GUI tests share: managed strings and rectangles in one call, and styles with
// given offsets and sizes for the layout tables.
#pragma once

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/RectOffset.h"
#include "ScriptingAPI/Math/Rect.h"

inline System::String* ManagedText(const char* text)
{
    static Managed::StaticRef<System::String> s_Last;
    s_Last = System::String::New(text);
    return s_Last.Get();
}

inline VornaEngine::Rect MakeRect(float x, float y, float width, float height)
{
    return VornaEngine::Rect{x, y, width, height};
}

inline void SetEdges(VornaEngine::RectOffset& offset, int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    offset.SetLeft(left);
    offset.SetRight(right);
    offset.SetTop(top);
    offset.SetBottom(bottom);
}

// A plain style (no stretching) with the given margins.
inline Managed::Ref<VornaEngine::GUIStyle> StyleWithMargin(int32_t left, int32_t right, int32_t top = 0, int32_t bottom = 0)
{
    Managed::Ref<VornaEngine::GUIStyle> style = Managed::New<VornaEngine::GUIStyle>();
    SetEdges(*style->GetMargin(), left, right, top, bottom);
    return style;
}

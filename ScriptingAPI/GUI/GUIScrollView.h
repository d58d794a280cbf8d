// Scroll views of VornaEngine.GUI: a view rectangle seen through a smaller screen rectangle,
// scroll bars only where the content needs them (or where forced), and the wheel. The state of
// one view is kept as the state object of its control ID.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class GUI::ScrollRegionState final : public System::Object
{
    VORNA_CLASS(ScrollRegionState, System::Object)
public:
    Rect m_Position;
    // The view rectangle's origin with the size left for content once the bars are placed.
    Rect m_VisibleRect;
    Rect m_ViewRect;
    Vector2 m_ScrollPosition;
    // A wheel scroll waiting to be taken over by the next begin.
    bool m_Apply;
};
}

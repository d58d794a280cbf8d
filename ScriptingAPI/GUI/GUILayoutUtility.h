// VornaEngine.GUILayoutUtility: automatic layout in two passes per event. In the layout event
// every request appends an element to the current group and gets the dummy rectangle; the pass
// at the end of that event sizes and places the tree; the next event's same requests walk it and
// get their rectangles. States are kept per behaviour instance ID and per window ID.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/ObjectStack.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class GUIContent;
class GUIStyle;

// One layout state (VornaEngine.GUILayoutUtility/LayoutCache): the top-level group, the stack of
// open groups and the group holding the areas begun under it.
class GUILayoutState : public System::Object
{
    VORNA_CLASS(GUILayoutState, System::Object)
public:
    void Construct();
    // Fresh top level and areas, with the top level alone on the stack.
    void Reset(GUILayoutGroup* topLevel);
    // Reset with new plain groups for the top level and the areas; groups that only this state
    // and the current state hold are renewed in place instead of replaced.
    void ResetWithPlainGroups();
    // This state's three references, shared (the current state follows the selected one). Called
    // twice for every behaviour and event, mostly with what is already held: only a changed
    // reference is written, which spares the count pairs of rewriting the same ones. Inline there.
    void PointAt(const GUILayoutState& other)
    {
        if (m_TopLevel.Get() != other.m_TopLevel.Get())
            m_TopLevel = other.m_TopLevel;
        if (m_LayoutGroups.Get() != other.m_LayoutGroups.Get())
            m_LayoutGroups = other.m_LayoutGroups;
        if (m_Areas.Get() != other.m_Areas.Get())
            m_Areas = other.m_Areas;
    }
    void PushGroup(GUILayoutGroup* group);
    // Pops and answers the group now on top; an empty stack raises the empty-stack error.
    GUILayoutGroup* PopGroup();

    Managed::Ref<GUILayoutGroup> m_TopLevel;
    Managed::Ref<ObjectStack> m_LayoutGroups;
    Managed::Ref<GUILayoutGroup> m_Areas;
};

// The window function given to GUI windows laid out automatically.
class GUILayoutWindowAdapter : public System::Object
{
    VORNA_CLASS(GUILayoutWindowAdapter, System::Object)
public:
    static Managed::Ref<GUILayoutWindowAdapter> Make(GUI::WindowFunction* function, const Rect& screenRect, System::Array* options,
                                                      GUIStyle* style);
    void DoWindow(int32_t windowID);
    Managed::Ref<GUI::WindowFunction> MakeWindowFunction();

    Managed::Ref<GUI::WindowFunction> m_Function;
    Rect m_ScreenRect;
    Managed::Ref<System::Array> m_Options;
    Managed::Ref<GUIStyle> m_Style;
};

class GUILayoutUtility : public System::Object
{
    VORNA_CLASS(GUILayoutUtility, System::Object)
public:
    static GUILayoutState* SelectStateById(int32_t id, bool isWindow);
    static void BeginForId(int32_t instanceID);
    static void BeginWindowLayout(int32_t windowID, GUIStyle* style, System::Array* options);
    static void LayoutTopLevel();
    static void LayoutFullScreen();
    static void LayoutFreeGroups(GUILayoutGroup* areas);
    static void LayoutSingleGroup(GUILayoutGroup* group);
    // The same for a group at a place: the owner that holds it and its index there (the areas
    // group and an area's position, or the group itself and -1), where its last results are kept.
    static void LayoutSingleGroupAt(GUILayoutGroup* group, const void* owner, int32_t index);
    static Rect GetWindowRect(int32_t windowID);
    static void MoveWindow(int32_t windowID, const Rect& rect);

    __attribute__((always_inline)) static Rect GetRectForContent(GUIContent* content, GUIStyle* style, System::Array* options)
    {
        return ReserveRectForContent(content, style, options);
    }
    // Inline at the controls that lay out content: a request in any event but the layout and used
    // ones only takes the next rectangle, without a call and the register saves of the layout
    // event's request around it.
    __attribute__((always_inline)) static Rect ReserveRectForContent(GUIContent* content, GUIStyle* style, System::Array* options)
    {
        GUIUtility::CheckInsideGuiPass();
        const int32_t type = TypeInGuiPass();
        if (type == kEventUsed)
            return GUILayoutElement::DummyRect();
        if (type != kEventLayout)
            return (*Current().m_TopLevel).GetNext()->m_Rect;
        return AddContentRequest(content, style, options);
    }
    static Rect GetRectOfSize(float width, float height, System::Array* options);
    static Rect GetRectOfSizeWithStyle(float width, float height, GUIStyle* style, System::Array* options);
    static Rect ReserveRectOfSizeRange(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                       System::Array* options);
    static Rect GetLastRectOrCached();

    static GUILayoutGroup* BeginGroupOfType(GUIStyle* style, System::Array* options, System::Type* type);
    static GUILayoutGroup* BeginAreaGroupOfType(GUIStyle* style, System::Type* type);
    // Both begins: a group of the type inside parent (the top level or the areas).
    static GUILayoutGroup* BeginGroupIn(GUILayoutGroup& parent, GUIStyle* style, System::Array* options, System::Type* type);
    static void EndGroup();
    static Managed::Ref<GUILayoutGroup> CreateGroupOfType(System::Type* type);

    // The style of spaces; it never stretches horizontally.
    static GUIStyle* GetSpaceStyle();
    // Inline: every request asks for it.
    static GUILayoutState& Current()
    {
        if (!s_Current)
            MakeCurrent();
        return *s_Current.Get();
    }

    static Managed::Ref<GUILayoutState> s_Current;
    static Managed::Ref<GUIStyle> s_SpaceStyle;

private:
    static void MakeCurrent();
    // For a caller that only tells layout and used events from the rest, once a GUI pass is known
    // to run: the type for a disabled GUI or a pointer outside the clip is either the stored one or
    // the ignore type, and never makes a layout or used event of another, nor another of one. The
    // stored type skips the look-up of the display's state, and every content request asks.
    static int32_t TypeInGuiPass()
    {
        Event* current = Event::GetCurrent();
        if (current == nullptr)
            Managed::ThrowNullReference();
        return current->GetRawType();
    }
    // The layout event's content request: measures the content and appends its element to the
    // current group, answering the dummy rectangle.
    static Rect AddContentRequest(GUIContent* content, GUIStyle* style, System::Array* options);
};
}

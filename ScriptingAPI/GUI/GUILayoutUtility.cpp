/*
 * Runs automatic layout in two phases over a tree kept for each owner or window id. In a layout
 * event, requests append elements to the current group and return a dummy rectangle, and the
 * layout functions then size and place the tree. In later events the same calls walk the elements
 * with a cursor and return the stored rectangles, so a script must make the same requests in the
 * same order in both phases. A state has to be selected first, and each group begun must be ended,
 * because the current state's top level follows a stack of groups.
 */
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUILayoutElement.h"
#include "ScriptingAPI/GUI/GUILayoutGroup.h"
#include "ScriptingAPI/GUI/GUILayoutOption.h"
#include "ScriptingAPI/GUI/GUILayoutPassCache.h"
#include "ScriptingAPI/GUI/GUILayoutWrappedText.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GUIUtility.h"

namespace VornaEngine
{
// The state that requests work on. It is an object apart from the owners' states in the maps, and
// PointAt aims it at one of them.
Managed::Ref<GUILayoutState> GUILayoutUtility::s_Current;
Managed::Ref<GUIStyle> GUILayoutUtility::s_SpaceStyle;

namespace guilayoutstates
{
using StateMap = std::unordered_map<int32_t, Managed::Ref<GUILayoutState>>;

// Kept for the whole run, like the managed heap: states are never removed.
StateMap& ForInstances()
{
    // Allocated with new and not deleted, so no destructor releases the managed references at
    // process exit.
    static auto* s_States = new StateMap();
    return *s_States;
}

// Windows have a map of their own because a window id and an instance id may be the same number.
StateMap& ForWindows()
{
    static auto* s_States = new StateMap();
    return *s_States;
}

// The state selected last: a pass selects its owner's state three times, and the next pass mostly
// the same owner's. Entries of the maps are never removed, so the address stays valid.
struct LastSelected
{
    int32_t id = 0;
    bool isWindow = false;
    // Null until the first selection, which makes that one go to the map. It may point into the
    // map because unordered_map keeps the addresses of its elements when it rehashes.
    Managed::Ref<GUILayoutState>* state = nullptr;
};

LastSelected& Last()
{
    static LastSelected s_Last;
    return s_Last;
}

// Without a current event this raises a managed null reference exception, so the functions that
// branch on the event type fail there instead of guessing a phase.
int32_t CurrentType()
{
    Event* current = Event::GetCurrent();
    if (current == nullptr)
        Managed::ThrowNullReference();
    return current->GetType();
}

// The three passes of one group: widths placed before heights are computed.
void LayoutGroup(GUILayoutGroup& group, float x, float width, float y, float height)
{
    group.ComputeWidths();
    group.PlaceHorizontally(x, width);
    // Heights may depend on the widths just placed: a scroll group, for one, adds its horizontal
    // bar here after PlaceHorizontally has decided whether it needs one.
    group.ComputeHeights();
    group.PlaceVertically(y, height);
}

// Below the minimum gives the minimum, otherwise above the maximum the maximum.
float Clamp(float value, float minValue, float maxValue)
{
    // The minimum is tested first and so wins when the range is inverted: 50 within 80 to 60 gives
    // 80.
    if (value < minValue)
        return minValue;
    return value > maxValue ? maxValue : value;
}

// A top level that is no window: as wide and high as it wants, within the screen.
void LayoutWithinScreen(GUILayoutGroup& topLevel, float screenWidth, float screenHeight)
{
    topLevel.ComputeWidths();
    // The maximum is read after ComputeWidths has set it. On a screen 800 wide, a maximum of 500
    // gives 500 and one of 1200 gives 800.
    topLevel.PlaceHorizontally(0.0f, std::min(screenWidth, topLevel.m_MaxWidth));
    topLevel.ComputeHeights();
    topLevel.PlaceVertically(0.0f, std::min(screenHeight, topLevel.m_MaxHeight));
}

// An area: exactly its fixed size (the sizes its options gave it before the pass).
void LayoutArea(GUILayoutGroup& group, float, float)
{
    // Read before ComputeWidths, which replaces them with the content's range. With options that
    // fix the width at 200 and content that could reach 350, the clamp gives 200.
    const float minWidth = group.m_MinWidth;
    const float maxWidth = group.m_MaxWidth;
    group.ComputeWidths();
    group.PlaceHorizontally(group.m_Rect.x, Clamp(group.m_MaxWidth, minWidth, maxWidth));
    const float minHeight = group.m_MinHeight;
    const float maxHeight = group.m_MaxHeight;
    group.ComputeHeights();
    group.PlaceVertically(group.m_Rect.y, Clamp(group.m_MaxHeight, minHeight, maxHeight));
}
}

void GUILayoutState::Construct()
{
    m_LayoutGroups = Managed::New<ObjectStack>();
    // The stack must exist by now, since Reset clears it and pushes the new group.
    Reset(Managed::New<GUILayoutGroup>().Get());
}

// The top level goes to the bottom of the stack, where PopGroup finds it once the outermost group
// begun has ended. The areas group is replaced too, so areas of the last layout do not linger.
void GUILayoutState::Reset(GUILayoutGroup* topLevel)
{
    m_TopLevel = topLevel;
    m_LayoutGroups->Clear();
    m_LayoutGroups->Push(topLevel);
    m_Areas = Managed::New<GUILayoutGroup>();
}

// Every layout event of every behaviour: renewing spares a new group, list and margin twice and the
// release of the old ones (margins wait for the collector's finalizer pass).
// The stack mostly holds the top level alone, which is mostly renewed in place: the stack then
// keeps its reference through the renewal (one more holder for its test) and counts the clear and
// the push, without the pair of locked count changes; otherwise it is cleared before, as ever.
void GUILayoutState::ResetWithPlainGroups()
{
    GUILayoutState& current = GUILayoutUtility::Current();
    const bool stackHoldsTopLevel = m_TopLevel && m_LayoutGroups->HoldsOnly(m_TopLevel.Get());
    if (!stackHoldsTopLevel)
        m_LayoutGroups->Clear();
    // Counts the references the layout itself accounts for: one for this state, and one more when
    // the separate current state points at the same group. For a selected state whose stack holds
    // just the top level that makes three with the stack's share. A further holder, such as a
    // script that kept the group, makes the renewal fail, and a new group is made so that the kept
    // one is not changed under it.
    auto owners = [&](GUILayoutGroup* group, GUILayoutGroup* currentGroup) { return uint32_t(1 + (&current != this && currentGroup == group)); };
    GUILayoutGroup::PlainStyle plain;
    if (m_TopLevel && m_TopLevel->RenewIfHeldOnlyBy(owners(m_TopLevel.Get(), current.m_TopLevel.Get()) + (stackHoldsTopLevel ? 1 : 0), plain))
    {
        if (stackHoldsTopLevel)
            m_LayoutGroups->ClearAndPushHeldOnly();
        else
            m_LayoutGroups->Push(m_TopLevel.Get());
    }
    else
    {
        // The stack was left uncleared for the renewal and still holds the old top level, which
        // must go before the new one is pushed.
        if (stackHoldsTopLevel)
            m_LayoutGroups->Clear();
        m_TopLevel = GUILayoutGroup::MakePlain();
        m_LayoutGroups->Push(m_TopLevel.Get());
    }
    // The areas group has no share from the stack, so the count here is one or two.
    if (!m_Areas || !m_Areas->RenewIfHeldOnlyBy(owners(m_Areas.Get(), current.m_Areas.Get()), plain))
        m_Areas = GUILayoutGroup::MakePlain();
}

void GUILayoutState::PushGroup(GUILayoutGroup* group)
{
    m_LayoutGroups->Push(group);
}

// Drops the innermost group and returns its parent, which stays on the stack. The cast is
// unchecked and relies on the stack holding nothing but groups, as PushGroup and the resets ensure
// for what they push.
GUILayoutGroup* GUILayoutState::PopGroup()
{
    m_LayoutGroups->Pop();
    return static_cast<GUILayoutGroup*>(m_LayoutGroups->Peek());
}

Managed::Ref<GUILayoutWindowAdapter> GUILayoutWindowAdapter::Make(GUI::WindowFunction* function, const Rect& screenRect,
                                                                  System::Array* options, GUIStyle* style)
{
    Managed::Ref<GUILayoutWindowAdapter> adapter = Managed::New<GUILayoutWindowAdapter>();
    adapter->m_Function = function;
    adapter->m_ScreenRect = screenRect;
    adapter->m_Options = options;
    adapter->m_Style = style;
    return adapter;
}

// Options first, then the style: the window group's stretch comes from its style.
void GUILayoutWindowAdapter::DoWindow(int32_t windowID)
{
    // BeginWindowLayout must have selected this window's state before, or the settings below land
    // on another owner's top level.
    GUILayoutGroup& group = *GUILayoutUtility::Current().m_TopLevel;
    if (guilayoutstates::CurrentType() == kEventLayout)
    {
        group.m_ResetCoords = true;
        group.m_Rect = m_ScreenRect;
        if (m_Options)
            group.ApplyOptions(m_Options.Get());
        // This flag sends the group down the window branch of LayoutSingleGroupAt; without it the
        // group would be sized as an area.
        group.m_IsWindow = true;
        group.m_WindowID = windowID;
        group.SetStyle(m_Style.Get());
    }
    else
        group.ResetCursor();
    if (!m_Function)
        Managed::ThrowNullReference();
    int32_t id = windowID;
    // The argument array holds the address of the integer, not its value, so id has to outlive the
    // call.
    void* arguments[] = {&id};
    m_Function->Invoke(arguments);
}

Managed::Ref<GUI::WindowFunction> GUILayoutWindowAdapter::MakeWindowFunction()
{
    // Looked up once by managed name and parameter count, which ties this to the registration of
    // DoWindow below: renaming the method or changing its parameters must be matched here.
    static const Managed::Method* s_Method = StaticClass().FindMethod("DoWindow", 1);
    return Managed::Cast<GUI::WindowFunction>(
        System::MulticastDelegate::Create(GUI::WindowFunction::StaticClass(), this, *s_Method).Get());
}

void GUILayoutUtility::MakeCurrent()
{
    s_Current = Managed::New<GUILayoutState>();
}

GUILayoutState* GUILayoutUtility::SelectStateById(int32_t id, bool isWindow)
{
    guilayoutstates::LastSelected& last = guilayoutstates::Last();
    if (last.state == nullptr || last.id != id || last.isWindow != isWindow)
    {
        guilayoutstates::StateMap& states = isWindow ? guilayoutstates::ForWindows() : guilayoutstates::ForInstances();
        // Indexing the map inserts an empty reference for a new id; the test below then fills it.
        // A repeated selection of the same id and kind skips the map altogether.
        last = guilayoutstates::LastSelected{id, isWindow, &states[id]};
    }
    Managed::Ref<GUILayoutState>& state = *last.state;
    if (!state)
        state = Managed::New<GUILayoutState>();
    Current().PointAt(*state);
    return state.Get();
}

// The selection points the current state at the owner's; only a layout event's reset changes
// what it must point at again.
void GUILayoutUtility::BeginForId(int32_t instanceID)
{
    GUILayoutState& state = *SelectStateById(instanceID, false);
    // Other events keep the tree that the layout event built, because their requests read
    // rectangles from it.
    if (guilayoutstates::CurrentType() != kEventLayout)
        return;
    state.ResetWithPlainGroups();
    Current().PointAt(state);
}

// The style first, then the options: here the options' stretch weights win.
void GUILayoutUtility::BeginWindowLayout(int32_t windowID, GUIStyle* style, System::Array* options)
{
    GUILayoutState& state = *SelectStateById(windowID, true);
    if (guilayoutstates::CurrentType() == kEventLayout)
    {
        Managed::Ref<GUILayoutGroup> topLevel = Managed::New<GUILayoutGroup>();
        topLevel->SetStyle(style != nullptr ? style : GUIStyle::GetNone());
        // An id other than -1 takes the group off the screen-sized path in LayoutTopLevel.
        topLevel->m_WindowID = windowID;
        if (options != nullptr)
            topLevel->ApplyOptions(options);
        state.Reset(topLevel.Get());
    }
    Current().PointAt(state);
}

void GUILayoutUtility::LayoutTopLevel()
{
    GUILayoutState& current = Current();
    GUILayoutGroup& topLevel = *current.m_TopLevel;
    // An id of -1 marks a top level that belongs to no window.
    if (topLevel.m_WindowID == -1)
    {
        // The screen size is in pixels and layout works in points: 1920 pixels at 2 pixels per
        // point give 960.
        const float pixelsPerPoint = GUIUtility::GetPixelsPerPoint();
        const float screenWidth = float(Screen::GetWidth()) / pixelsPerPoint;
        const float screenHeight = float(Screen::GetHeight()) / pixelsPerPoint;
        // Index -1 keeps the top level's place apart from those of the areas, which count from 0.
        GUILayoutPassCache::LayOut(&topLevel, -1, topLevel, screenWidth, screenHeight, &guilayoutstates::LayoutWithinScreen);
    }
    else
        LayoutSingleGroup(&topLevel);
    LayoutFreeGroups(current.m_Areas.Get());
}

// Unlike LayoutTopLevel, this gives the top level the whole screen whatever its maximum size is,
// does not look at its window id, and runs the pass without consulting the kept results.
void GUILayoutUtility::LayoutFullScreen()
{
    GUILayoutState& current = Current();
    const float pixelsPerPoint = GUIUtility::GetPixelsPerPoint();
    guilayoutstates::LayoutGroup(*current.m_TopLevel, 0.0f, float(Screen::GetWidth()) / pixelsPerPoint, 0.0f,
                                 float(Screen::GetHeight()) / pixelsPerPoint);
    LayoutFreeGroups(current.m_Areas.Get());
}

void GUILayoutUtility::LayoutFreeGroups(GUILayoutGroup* areas)
{
    int32_t index = 0;
    for (Managed::Ref<GUILayoutElement>& entry : areas->GetEntries())
        LayoutSingleGroupAt(Managed::Cast<GUILayoutGroup>(entry.Get()), areas, index++);
    // Puts the cursor back at the first area, so that the next event's BeginAreaGroupOfType calls
    // meet the areas in the order they were made.
    areas->ResetCursor();
}

void GUILayoutUtility::LayoutSingleGroup(GUILayoutGroup* group)
{
    LayoutSingleGroupAt(group, group, -1);
}

// An area gets exactly its fixed size; a window the size its content allows.
void GUILayoutUtility::LayoutSingleGroupAt(GUILayoutGroup* group, const void* owner, int32_t index)
{
    using guilayoutstates::Clamp;
    if (!group->m_IsWindow)
    {
        GUILayoutPassCache::LayOut(owner, index, *group, 0.0f, 0.0f, &guilayoutstates::LayoutArea);
        return;
    }
    // Windows bypass the kept results, because their rectangle comes from GetWindowRect and not
    // from the tree that is compared.
    group->ComputeWidths();
    const Rect window = GetWindowRect(group->m_WindowID);
    // A window 300 wide whose content allows 120 to 250 becomes 250 wide. MoveWindow below reports
    // the outcome, so the window follows its content.
    group->PlaceHorizontally(window.x, Clamp(window.width, group->m_MinWidth, group->m_MaxWidth));
    group->ComputeHeights();
    group->PlaceVertically(window.y, Clamp(window.height, group->m_MinHeight, group->m_MaxHeight));
    MoveWindow(group->m_WindowID, group->m_Rect);
}

Rect GUILayoutUtility::GetWindowRect(int32_t windowID)
{
    static Managed::InternalCall<void(int32_t, Rect*)> s_Call("VornaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_GetWindowRect");
    return CallForRecord<Rect>(s_Call, windowID);
}

void GUILayoutUtility::MoveWindow(int32_t windowID, const Rect& rect)
{
    static Managed::InternalCall<void(int32_t, const Rect*)> s_Call("VornaEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow");
    const Rect copy = rect;
    s_Call(windowID, &copy);
}

// Appends a request whatever the current event is, so the caller must have checked that this is a
// layout event.
Rect GUILayoutUtility::AddContentRequest(GUIContent* content, GUIStyle* style, System::Array* options)
{
    GUILayoutGroup& topLevel = *Current().m_TopLevel;
    if (style == nullptr)
        Managed::ThrowNullReference();
    // Images shown alone (position 2) never wrap.
    const GUIStyle::LayoutFields& fields = GUIStyle::LayoutFieldsOf(style);
    // The height of wrapped text depends on a width that is not known until the group is placed,
    // so such content gets an element of its own kind instead of being measured now. A fixed
    // height removes that dependence.
    if (fields.fixedHeight == 0.0f && fields.wordWrap && fields.imagePosition != 2)
    {
        Managed::Ref<GUILayoutWrappedText> wrapped = Managed::New<GUILayoutWrappedText>();
        wrapped->Construct(style, content, options);
        topLevel.Add(wrapped.Get());
        return GUILayoutElement::DummyRect();
    }
    // Each constraint stays 0 unless an option sets it, and the last option of a kind wins:
    // maximum widths of 100 and then 60 give 60. Null entries in the array are skipped.
    Vector2 constraints{0.0f, 0.0f};
    if (options != nullptr)
        for (int32_t i = 0; i < options->GetLength(); ++i)
            if (auto* option = static_cast<GUILayoutOption*>(options->GetRef(i)))
            {
                if (option->GetKind() == GUILayoutOption::kMaxWidth)
                    constraints.x = option->GetFloat();
                else if (option->GetKind() == GUILayoutOption::kMaxHeight)
                    constraints.y = option->GetFloat();
            }
    const Vector2 size = style->CalcSizeWithConstraints(content, constraints);
    Managed::Ref<GUILayoutElement> element = GUILayoutGroup::MakeElementToConstruct();
    // Read again: measuring text may rebuild a font's texture, whose managed handlers may change
    // the style.
    element->ConstructForContent(size, style, GUIStyle::LayoutFieldsOf(style), options);
    // The group takes over the reference, so element must not be used after this line.
    topLevel.AddMoved(std::move(element));
    return GUILayoutElement::DummyRect();
}

// A fixed size is passed on as a range whose two ends are equal.
Rect GUILayoutUtility::GetRectOfSize(float width, float height, System::Array* options)
{
    return ReserveRectOfSizeRange(width, width, height, height, GUIStyle::GetNone(), options);
}

Rect GUILayoutUtility::GetRectOfSizeWithStyle(float width, float height, GUIStyle* style, System::Array* options)
{
    return ReserveRectOfSizeRange(width, width, height, height, style, options);
}

Rect GUILayoutUtility::ReserveRectOfSizeRange(float minWidth, float maxWidth, float minHeight, float maxHeight, GUIStyle* style,
                                              System::Array* options)
{
    const int32_t type = guilayoutstates::CurrentType();
    // A used event neither adds an element nor moves the cursor.
    if (type == kEventUsed)
        return GUILayoutElement::DummyRect();
    GUILayoutGroup& topLevel = *Current().m_TopLevel;
    // Takes the next element in request order. A script that asks for more or fewer rectangles
    // than it did in the layout event gets the wrong ones from here on.
    if (type != kEventLayout)
        return topLevel.GetNext()->m_Rect;
    Managed::Ref<GUILayoutElement> element = GUILayoutGroup::MakeElementToConstruct();
    element->ConstructWithOptions(minWidth, maxWidth, minHeight, maxHeight, style, options);
    topLevel.AddMoved(std::move(element));
    return GUILayoutElement::DummyRect();
}

Rect GUILayoutUtility::GetLastRectOrCached()
{
    const int32_t type = guilayoutstates::CurrentType();
    // In a layout event nothing has been placed yet, so there is no rectangle to give.
    if (type == kEventUsed || type == kEventLayout)
        return GUILayoutElement::DummyRect();
    return Current().m_TopLevel->GetLast();
}

// A group begun in a used event is made and appended as in the layout event; later events take
// the parent's next element, which must be a group. The group becomes the top level.
GUILayoutGroup* GUILayoutUtility::BeginGroupIn(GUILayoutGroup& parent, GUIStyle* style, System::Array* options, System::Type* type)
{
    GUILayoutState& current = Current();
    const int32_t eventType = guilayoutstates::CurrentType();
    Managed::Ref<GUILayoutGroup> group;
    if (eventType == kEventLayout || eventType == kEventUsed)
    {
        group = CreateGroupOfType(type);
        group->SetStyle(style);
        if (options != nullptr)
            group->ApplyOptions(options);
        parent.Add(group.Get());
    }
    else
    {
        GUILayoutElement* next = parent.GetNext();
        // Catches a script whose calls differ between events, for instance a plain rectangle
        // requested in the layout event where a later event begins a group. The check must come
        // before the unchecked cast below.
        if (!next->GetClass().IsSubclassOf(GUILayoutGroup::StaticClass()))
            Managed::RaiseFormatted(System::ArgumentException::StaticClass(),
                                    "GUILayout: Mismatched LayoutGroup.%d", eventType);
        group = static_cast<GUILayoutGroup*>(next);
        // The cursor still stands where the last event left it, so it is rewound before the
        // group's children are requested again.
        group->ResetCursor();
    }
    current.PushGroup(group.Get());
    // From here on requests go into the new group. EndGroup relies on the push above to find the
    // way back.
    current.m_TopLevel = group;
    return group.Get();
}

GUILayoutGroup* GUILayoutUtility::BeginGroupOfType(GUIStyle* style, System::Array* options, System::Type* type)
{
    return BeginGroupIn(*Current().m_TopLevel, style, options, type);
}

// The area is a child of the areas group and not of the current top level, so it takes no room
// there. It is pushed like a nested group, and EndGroup closes both kinds.
GUILayoutGroup* GUILayoutUtility::BeginAreaGroupOfType(GUIStyle* style, System::Type* type)
{
    return BeginGroupIn(*Current().m_Areas, style, nullptr, type);
}

void GUILayoutUtility::EndGroup()
{
    GUILayoutState& current = Current();
    // With the top level, A and B on the stack, this removes B and makes A the top level again.
    current.m_TopLevel = current.PopGroup();
}

Managed::Ref<GUILayoutGroup> GUILayoutUtility::CreateGroupOfType(System::Type* type)
{
    // This relies on IsSubclassOf accepting the class itself, since a plain GUILayoutGroup has to
    // pass here to reach the shortcut below.
    if (type == nullptr || !type->GetManagedClass()->IsSubclassOf(GUILayoutGroup::StaticClass()))
        Managed::Raise<System::ArgumentException>("When calling CreateGroupOfType, the type must be derived from GUILayoutGroup.");
    const Managed::Class& klass = *type->GetManagedClass();
    if (&klass == &GUILayoutGroup::StaticClass())
        return GUILayoutGroup::MakePlain();
    // The object starts zeroed, and derived classes count on that: the scroll group's constructor
    // leaves its scroll bar flags unset, and they have to begin as false.
    Managed::Ref<System::Object> made = klass.CreateZeroed();
    klass.RunDefaultConstructor(made.Get());
    return static_cast<GUILayoutGroup*>(made.Get());
}

GUIStyle* GUILayoutUtility::GetSpaceStyle()
{
    if (!s_SpaceStyle)
        s_SpaceStyle = Managed::New<GUIStyle>();
    // The style is shared by every caller, so stretching is switched off on each call in case an
    // earlier one turned it on.
    s_SpaceStyle->SetStretchWidth(false);
    return s_SpaceStyle.Get();
}
}

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutState, "VornaEngine", "LayoutCache", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::GUILayoutUtility);
    VORNA_NAMED_FIELD("topLevel", m_TopLevel);
    VORNA_NAMED_FIELD("layoutGroups", m_LayoutGroups);
    // Managed code knows the areas group as "windows", so a lookup by name must use that.
    VORNA_NAMED_FIELD("windows", m_Areas);
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutWindowAdapter, "VornaEngine", "LayoutedWindow", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_Func", m_Function);
    VORNA_NAMED_FIELD("m_ScreenRect", m_ScreenRect);
    VORNA_NAMED_FIELD("m_Options", m_Options);
    VORNA_NAMED_FIELD("m_Style", m_Style);
    VORNA_METHOD(DoWindow);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::GUILayoutUtility, "VornaEngine", "GUILayoutUtility", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    c.Static("current", &VornaEngine::GUILayoutUtility::s_Current);
    c.Static("s_SpaceStyle", &VornaEngine::GUILayoutUtility::s_SpaceStyle);
    VORNA_METHOD(SelectStateById);
    VORNA_METHOD(BeginForId);
    VORNA_METHOD(BeginWindowLayout);
    VORNA_METHOD(LayoutTopLevel);
    VORNA_METHOD(LayoutFullScreen);
    VORNA_METHOD(LayoutFreeGroups);
    VORNA_METHOD(LayoutSingleGroup);
    VORNA_METHOD(GetWindowRect);
    VORNA_METHOD(MoveWindow);
    VORNA_METHOD(GetRectForContent);
    VORNA_METHOD(ReserveRectForContent);
    VORNA_METHOD(GetRectOfSize);
    VORNA_METHOD(GetRectOfSizeWithStyle);
    VORNA_METHOD(ReserveRectOfSizeRange);
    VORNA_METHOD(GetLastRectOrCached);
    VORNA_METHOD(BeginGroupOfType);
    VORNA_METHOD(BeginAreaGroupOfType);
    VORNA_METHOD(EndGroup);
    VORNA_METHOD(CreateGroupOfType);
    // The get_ prefix is the .NET name of a property's getter, so managed code reads this as the
    // property spaceStyle.
    VORNA_NAMED_METHOD("get_spaceStyle", GetSpaceStyle);
VORNA_CLASS_END

// The layout interfaces (operations in slot order). Size sources say how large their rect wants
// to be: minimum, ideal and grow (a weight for space beyond the ideal sizes) per axis, negative
// meaning no opinion, and a priority; they may compute one axis's values first. Drivers set the
// sizes and positions of rects, self drivers their own, child drivers their children's.
// Exclusions take their object out of its parent group. The horizontal computation of a subtree
// ends before any horizontal value is applied; the vertical one starts after all of them are.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"

namespace VornaEngine::UI
{
// ComputeHorizontalInputs, ComputeVerticalInputs, get_minimumWidth, get_idealWidth,
// get_growWidth, get_minimumHeight, get_idealHeight, get_growHeight, get_sizePriority.
class ILayoutSizeSource : public System::Object
{
    VORNA_CLASS(ILayoutSizeSource, System::Object)
public:
    struct Calls
    {
        void (*computeHorizontalInputs)(System::Object* self);
        void (*computeVerticalInputs)(System::Object* self);
        float (*minimumWidth)(System::Object* self);
        float (*idealWidth)(System::Object* self);
        float (*growWidth)(System::Object* self);
        float (*minimumHeight)(System::Object* self);
        float (*idealHeight)(System::Object* self);
        float (*growHeight)(System::Object* self);
        int32_t (*sizePriority)(System::Object* self);
    };
    template<class C>
    static constexpr Calls kCallsOf = {
        [](System::Object* self) { static_cast<C*>(self)->ComputeHorizontalInputs(); },
        [](System::Object* self) { static_cast<C*>(self)->ComputeVerticalInputs(); },
        [](System::Object* self) { return static_cast<C*>(self)->GetMinimumWidth(); },
        [](System::Object* self) { return static_cast<C*>(self)->GetIdealWidth(); },
        [](System::Object* self) { return static_cast<C*>(self)->GetGrowWidth(); },
        [](System::Object* self) { return static_cast<C*>(self)->GetMinimumHeight(); },
        [](System::Object* self) { return static_cast<C*>(self)->GetIdealHeight(); },
        [](System::Object* self) { return static_cast<C*>(self)->GetGrowHeight(); },
        [](System::Object* self) { return static_cast<C*>(self)->GetSizePriority(); },
    };
    static const Calls kMetadataCalls;
};

// ApplyHorizontalLayout, ApplyVerticalLayout.
class ILayoutDriver : public System::Object
{
    VORNA_CLASS(ILayoutDriver, System::Object)
public:
    struct Calls
    {
        void (*applyHorizontalLayout)(System::Object* self);
        void (*applyVerticalLayout)(System::Object* self);
    };
    template<class C>
    static constexpr Calls kCallsOf = {
        [](System::Object* self) { static_cast<C*>(self)->ApplyHorizontalLayout(); },
        [](System::Object* self) { static_cast<C*>(self)->ApplyVerticalLayout(); },
    };
    static const Calls kMetadataCalls;
};

// A driver of its own rect (extends ILayoutDriver; no operations of its own).
class ILayoutSelfDriver : public System::Object
{
    VORNA_CLASS(ILayoutSelfDriver, System::Object)
public:
    struct Calls
    {
    };
    template<class C>
    static constexpr Calls kCallsOf = {};
    static const Calls kMetadataCalls;
};

// A driver of its children's rects (extends ILayoutDriver; no operations of its own).
class ILayoutChildDriver : public System::Object
{
    VORNA_CLASS(ILayoutChildDriver, System::Object)
public:
    struct Calls
    {
    };
    template<class C>
    static constexpr Calls kCallsOf = {};
    static const Calls kMetadataCalls;
};

// get_excludeFromLayout.
class ILayoutExclusion : public System::Object
{
    VORNA_CLASS(ILayoutExclusion, System::Object)
public:
    struct Calls
    {
        bool (*excludeFromLayout)(System::Object* self);
    };
    template<class C>
    static constexpr Calls kCallsOf = {[](System::Object* self) { return static_cast<C*>(self)->GetExcludeFromLayout(); }};
    static const Calls kMetadataCalls;
};
}

// In a class's body: the size source of a graphic sized by its content, whose class defines
// GetIdealWidth and GetIdealHeight: no minimum, no grow weight, priority 0, nothing computed first.
#define VORNA_UI_CONTENT_SIZE_SOURCE()                 \
    void ComputeHorizontalInputs() {}                  \
    void ComputeVerticalInputs() {}                    \
    float GetMinimumWidth() { return 0.0f; }           \
    float GetGrowWidth() { return -1.0f; }             \
    float GetMinimumHeight() { return 0.0f; }          \
    float GetGrowHeight() { return -1.0f; }            \
    int32_t GetSizePriority() { return 0; }

// In a registration block: the size source's members (ILayoutSizeSource) in slot order.
#define VORNA_UI_SIZE_SOURCE_METHODS()                                  \
    VORNA_METHOD(ComputeHorizontalInputs);                              \
    VORNA_METHOD(ComputeVerticalInputs);                                \
    VORNA_NAMED_METHOD("get_minimumWidth", GetMinimumWidth);            \
    VORNA_NAMED_METHOD("get_idealWidth", GetIdealWidth);                \
    VORNA_NAMED_METHOD("get_growWidth", GetGrowWidth);                  \
    VORNA_NAMED_METHOD("get_minimumHeight", GetMinimumHeight);          \
    VORNA_NAMED_METHOD("get_idealHeight", GetIdealHeight);              \
    VORNA_NAMED_METHOD("get_growHeight", GetGrowHeight);                \
    VORNA_NAMED_METHOD("get_sizePriority", GetSizePriority)

// In a registration block: the driver interfaces with their tables.
#define VORNA_UI_SELF_DRIVER()                     \
    VORNA_UI_IMPLEMENTS(::VornaEngine::UI::ILayoutDriver); \
    VORNA_UI_IMPLEMENTS(::VornaEngine::UI::ILayoutSelfDriver)
#define VORNA_UI_CHILD_DRIVER()                    \
    VORNA_UI_IMPLEMENTS(::VornaEngine::UI::ILayoutDriver); \
    VORNA_UI_IMPLEMENTS(::VornaEngine::UI::ILayoutChildDriver)

/*
 * Registers the abstract base of the UI components with the managed runtime, its message handlers
 * as virtual methods that scripts can override.
 */
#include "ScriptingAPI/UI/Events/UIComponentBase.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"

VORNA_CLASS_BEGIN(VornaEngine::UI::UIComponentBase, "VornaEngine.UI", "UIComponentBase", GetUIAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_METHOD(Awake).Virtual();
    VORNA_METHOD(OnEnable).Virtual();
    VORNA_METHOD(Start).Virtual();
    VORNA_METHOD(OnDisable).Virtual();
    VORNA_METHOD(OnDestroy).Virtual();
    VORNA_METHOD(IsOperating).Virtual();
    VORNA_METHOD(OnRectTransformDimensionsChange).Virtual();
    VORNA_METHOD(OnBeforeTransformParentChanged).Virtual();
    VORNA_METHOD(OnTransformParentChanged).Virtual();
    VORNA_METHOD(OnDidApplyAnimationProperties).Virtual();
    VORNA_METHOD(OnCanvasGroupChanged).Virtual();
    VORNA_METHOD(OnCanvasHierarchyChanged).Virtual();
    // Not virtual, unlike the rest: the test compares with null through the engine's own equality,
    // and a derived class cannot change its answer.
    VORNA_METHOD(HasBeenDestroyed);
VORNA_CLASS_END

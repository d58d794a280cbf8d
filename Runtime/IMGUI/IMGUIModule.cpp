/*
 * Ties the immediate mode GUI to the engine: it creates and destroys the module with its manager
 * and GUI states, forwards the player loop's input and repaint hooks to the manager, and runs a
 * behaviour's OnGUI for the current event. The forwarders do nothing while there is no manager.
 * DoBehaviourGUI wraps the script call in a clip and state scope plus the managed begin and end
 * helpers, and has a separate way out for exceptions.
 */
#include "Runtime/IMGUI/IMGUIModule.h"

#include "Runtime/Core/InputEvent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIScriptingClasses.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethodInvokeInline.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace imguimodule
{
void BeforeInitialize()
{
}

void ProcessInput()
{
    if (GUIManager* manager = GetGUIManager())
        manager->ProcessInputEvents();
}

void RepaintDisplay(int32_t displayIndex)
{
    if (GUIManager* manager = GetGUIManager())
        manager->Repaint(displayIndex);
}

void CallGUIUtility(ScriptingMethodPtr method, std::initializer_list<int32_t> arguments)
{
    if (method == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    // Twice in every pass of every behaviour: the integers go to the method by address. A
    // method wanting more than is given is left to the argument list, which refuses the call.
    constexpr size_t kMostArguments = 3;
    // A method with two parameters given three integers still goes this way; one with four given
    // three does not.
    if (arguments.size() <= kMostArguments && method->GetParamCount() <= int32_t(arguments.size()))
    {
        void* addresses[kMostArguments] = {};
        // The addresses point into the caller's initializer list, whose array lives until the
        // calling expression ends and therefore outlasts the invocation.
        for (size_t i = 0; i < arguments.size(); ++i)
            addresses[i] = const_cast<int32_t*>(arguments.begin() + i);
        ScriptingInvocationNoArgs(method).InvokeWithArgumentAddresses(addresses, &exception);
        return;
    }
    ScriptingInvocation invocation(method);
    for (int32_t argument : arguments)
        invocation.Arguments().AddInt(argument);
    invocation.Invoke(&exception);
}
}

bool IMGUIModule::DoBehaviourGUI(int32_t display, GUIOwnerState& ownerState, int32_t layoutFlag, int32_t skinMode,
                                 System::Object* instance, const Managed::Method* onGUI, int32_t instanceID, bool heldByHandle)
{
    GUIState& state = GetGUIState(display);
    // The clip opens before the state and closes after it, on the normal way out below.
    state.m_Clip.BeginOnGUI(state.GetEvent());
    state.BeginOnGUI(&ownerState);
    const IMGUIScriptingClasses& classes = IMGUIScriptingClasses::Get();
    imguimodule::CallGUIUtility(classes.guiUtilityBeginGUI, {skinMode, instanceID, layoutFlag});
    ScriptingExceptionPtr exception = nullptr;
    // Every pass of every behaviour: OnGUI takes the script messages' inline call, on an instance
    // its component's handle holds without a count pair of its own (as the update walk calls).
    if (heldByHandle)
        ScriptingMethodInvokeWithoutArgumentsOnHandleTargetInline(onGUI, instance, &exception);
    else
        ScriptingMethodInvokeWithoutArgumentsInline(onGUI, instance, &exception);
    if (exception != nullptr)
    {
        // The managed end helper is skipped here, and the clip is closed by EndThroughException
        // instead of EndOnGUI, as a script that threw may have left its groups open. Logging waits
        // until the state is closed.
        const bool handled = EndGUIFromException(exception);
        state.m_Clip.EndThroughException();
        state.EndOnGUI();
        if (!handled)
            LogScriptingException(exception, instanceID);
        return false;
    }
    imguimodule::CallGUIUtility(classes.guiUtilityEndGUI, {layoutFlag});
    state.EndOnGUI();
    state.m_Clip.EndOnGUI(state.GetEvent());
    // True tells the caller that the script consumed the event. After an exception the answer is
    // false, even if the event was used before it.
    return state.GetEvent().type == kInputEventUsed;
}

void IMGUIModule::AddGUIBehaviour(ListNode<Behaviour>& node)
{
    if (GUIManager* manager = GetGUIManager())
        manager->AddGUIBehaviour(node);
}

const Managed::Class* IMGUIModule::GetGUIStyleClass()
{
    return IMGUIScriptingClasses::Get().guiStyle;
}

int32_t IMGUIModule::GetGUITargetDisplayMask(const Managed::Class* scriptClass)
{
    ScriptingMethodPtr method = IMGUIScriptingClasses::Get().guiTargetAttributeGetGUITargetAttrValue;
    // A mask of 1 is the fallback, here for a missing method or class and below for an exception
    // or a result of -1; other results pass through unchanged.
    if (method == nullptr || scriptClass == nullptr)
        return 1;
    ScriptingInvocation invocation(method);
    invocation.SetLogException(false);
    invocation.Arguments().AddObject(reinterpret_cast<ScriptingObjectPtr>(ScriptingClassGetSystemType(scriptClass)));
    invocation.Arguments().AddString("OnGUI");
    ScriptingExceptionPtr exception = nullptr;
    const int32_t mask = invocation.InvokeReturningInt(&exception);
    return exception != nullptr || mask == -1 ? 1 : mask;
}

void InitializeIMGUIModule()
{
    // A second call must not replace the module, since the old objects would then have no owner
    // left to delete them.
    if (GetIMGUIModule() != nullptr)
        return;
    SetIMGUIModule(VORNA_NEW(IMGUIModule, kMemUtility)());
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.IMGUIInput = &imguimodule::ProcessInput;
    hooks.IMGUIRender = &imguimodule::RepaintDisplay;
    SetGUIManager(VORNA_NEW(GUIManager, kMemUtility)());
    CreateGUIStates();
}

void CleanupIMGUIModule()
{
    // The hooks go first, so the player loop cannot call into objects that are being destroyed.
    // The GUI states follow before the manager, the reverse of their creation.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.IMGUIInput = nullptr;
    hooks.IMGUIRender = nullptr;
    DestroyGUIStates();
    if (GUIManager* manager = GetGUIManager())
        VORNA_DELETE(manager, kMemUtility);
    SetGUIManager(nullptr);
    IIMGUI* module = GetIMGUIModule();
    // The global pointer is cleared before the object is deleted, so GetIMGUIModule does not hand
    // out a module in destruction.
    SetIMGUIModule(nullptr);
    if (module != nullptr)
        VORNA_DELETE(module, kMemUtility);
}

void RegisterIMGUIModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The three callbacks are registered together, so finding this one means that all are in place
    // and a repeated call adds no duplicates.
    if (registry.moduleCreateInterface.IsRegistered(&InitializeIMGUIModule))
        return;
    registry.moduleBeforeInitialize.Register(&imguimodule::BeforeInitialize);
    registry.moduleCreateInterface.Register(&InitializeIMGUIModule);
    registry.moduleCleanup.Register(&CleanupIMGUIModule);
}

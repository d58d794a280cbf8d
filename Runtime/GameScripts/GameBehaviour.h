// The script component: hosts one managed script object on a game object (and the native
// side of scriptable objects), shares the method cache of its script's class, creates and
// owns the managed instance, and turns enabling, activation and destruction into the script
// messages Awake, OnEnable, Start, OnDisable and OnDestroy. It joins only the update lists
// whose methods its class really has.
#pragma once

#include <cstdint>

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/BehaviourManager.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GameScripts/ScriptMessageNames.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class AudioCustomFilter;
class GUIOwnerState;
class GameScript;
class GameScriptCache;

class GameBehaviour : public Behaviour
{
    DECLARE_OBJECT_CLASS(GameBehaviour, Behaviour, 114)
public:
    // Mode bit of AwakeFromLoad: animated values were applied.
    static constexpr AwakeFromLoadMode kAwakeDidApplyAnimation = 0x10;

    GameBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~GameBehaviour() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    uint32_t GetChangeNotificationMask() const override;
    void WillDestroyComponent() override;
    void Deactivate(DeactivateOperation operation) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Script binding.
    void SetScriptPPtr(int32_t scriptInstanceID, ScriptingObjectPtr existing = nullptr);
    void SetScript(ScriptingClassPtr klass, ScriptingObjectPtr existing = nullptr);
    void SetScriptFromClass(ScriptingClassPtr klass, ScriptingObjectPtr existing = nullptr);
    void CopyScriptFrom(const GameBehaviour& source);
    // A component just produced from a file (on the loading thread, before it is read or in
    // any manager): stores the script reference and rebuilds from the script found (null when
    // it is not loaded: the component then has no instance).
    void SetScriptFromProducedObject(int32_t scriptInstanceID, GameScript* script);
    PPtr<GameScript> GetScriptPPtr() const { return m_Script; }
    GameScript* GetScript() const;
    GameScriptCache* GetScriptCache() const { return m_ScriptCache; }
    ScriptingClassPtr GetScriptClass() const;

    // The managed instance (the object's cached scripting object), or null.
    ScriptingObjectPtr GetInstance() const { return static_cast<ScriptingObjectPtr>(GetCachedScriptingObject()); }
    // Messages are sent only to runnable behaviours (persistent unshared state-machine
    // behaviours are templates).
    bool IsRunnable() const;
    bool IsScriptableObject() const;
    // The cached method of a message slot or built-in message entry; null when absent.
    ScriptingMethodPtr GetMethod(size_t index) const { return m_Methods != nullptr ? m_Methods[index] : nullptr; }

    // Life cycle.
    void CallAwake();
    void CallStartIfNeeded()
    {
        if (!m_StartCalled)
            CallStart();
    }
    bool DidAwake() const { return m_AwakeCalled != 0; }
    bool DidStart() const { return m_StartCalled != 0; }
    // Asks the scripts of a disabled-for-unload asset for OnDisable; false when that
    // destroyed the instance.
    bool DisableForUnload();
    // The render-object hook of the render loop.
    void CallOnRenderObject();

    // Names for messages: the class name, and "Namespace.Class" for log texts.
    core::string GetScriptClassName() const;
    core::string GetScriptClassNameForLog() const;

    bool GetUseGUILayout() const { return m_UseGUILayout != 0; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use ? 1 : 0; }
    // Bit d set: OnGUI runs for display d; stored from the class when the behaviour joins the GUI.
    int32_t GetGUIDisplayMask() const { return m_GUIDisplayMask; }
    // One OnGUI pass through the GUI module; false without an instance, an OnGUI method or the
    // module, else whether the event ended as used.
    bool DoGUI(int32_t layoutFlag, int32_t skinMode, int32_t display);
    // The control-ID list of this behaviour's OnGUI, made on first use.
    GUIOwnerState& GetGUIOwnerState();

    // Head of the running coroutines, newest first.
    ListElement& GetCoroutineList() { return m_Coroutines; }

    // The audio filter the audio module made for "OnAudioFilterRead"; null until needed.
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    void SetAudioCustomFilter(AudioCustomFilter* filter) { m_AudioCustomFilter = filter; }

private:
    // Calls one cached method without arguments; false when it threw.
    bool CallSlot(int32_t slot);
    void CallStart();
    void CallUpdateSlot(int32_t slot);
    void RebuildFromScript(ScriptingClassPtr klass, ScriptingObjectPtr existing, GameScript* script);
    void ReleaseInstanceAndCache();
    void CheckMissingScript() const;
    void AddToUpdateLists();
    void RemoveFromUpdateLists();
    // Whether `self` (the component with this ID) was destroyed or lost its managed instance.
    // Static, and `self` is only compared until it is found alive: a script may have destroyed
    // the component, and a member call on freed memory is a use after free.
    static bool InstanceIsGone(const GameBehaviour* self, int32_t instanceID);
    // OnDisable, then the internal disable; false when a call destroyed the component (this is
    // then not touched again) or its instance.
    bool CallDisableSlots(int32_t instanceID);
    // The class name of the script asset m_Script names ("Namespace.Class" when asked), read
    // under the object mutex; false when it names no script asset.
    bool GetScriptAssetClassName(bool withNamespace, core::string& name) const;

    PPtr<GameScript> m_Script;
    // What every update hook reads sits together after the component's own fields (the
    // instance and the game object), so that a hook touches few of the object's cache lines.
    uint8_t m_AwakeCalled;
    uint8_t m_StartCalled;
    uint8_t m_UseGUILayout;
    uint8_t m_Destroying;
    GameScriptCache* m_ScriptCache;
    const ScriptingMethodPtr* m_Methods;
    core::string m_Name;
    ListElement m_Coroutines;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
    BehaviourUpdateNode m_UpdateNode;
    BehaviourUpdateNode m_FixedUpdateNode;
    BehaviourUpdateNode m_LateUpdateNode;
    ListNode<Behaviour> m_GUINode;
    ListNode<Behaviour> m_RenderObjectNode;
    int32_t m_GUIDisplayMask;
    GUIOwnerState* m_GUIOwnerState = nullptr;
};

// The render-object hook list: behaviours whose class has OnRenderObject, for the render loop.
ListElement& GetRenderObjectBehaviours();

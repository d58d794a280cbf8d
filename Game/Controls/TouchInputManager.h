// TouchInputManager: the one component that reads the engine's touches and keeps them in a pool
// of five records the on-screen controls claim. It refreshes once a frame: in its Update or at
// the first control's request that frame, whichever comes first.
#pragma once

#include "Game/Controls/TouchInputRecord.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class TouchInputManager : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TouchInputManager, VornaEngine::GameBehaviour)
public:
    using RecordList = System::Collections::Generic::List<Managed::Ref<TouchInputRecord>>;
    static constexpr int32_t kPoolSize = 5;

    static Managed::Ref<TouchInputManager> s_Instance;
    static TouchInputManager* GetInstance() { return s_Instance.Get(); }

    void Construct();
    void Awake();
    void Update();
    void OnDestroy();

    // Reads this frame's touches unless that was done already this frame.
    void RefreshIfStale();
    // The records whose phase is began, moved or stationary, in pool order (refreshed first).
    Managed::Ref<RecordList> ActiveTouches();
    // The records in pool order (refreshed first).
    RecordList& Records();
    TouchInputRecord* FindByFinger(int32_t fingerId);
    static void CopyTouch(TouchInputRecord& record, int32_t fingerId, int32_t phase, const VornaEngine::Vector2& position,
                          const VornaEngine::Vector2& delta);

    // --- Fields, in declaration order ---
    bool MultiTouch;
    Managed::Ref<RecordList> Pool;
    int32_t UpdatedFrame;

private:
    void Refresh();
};

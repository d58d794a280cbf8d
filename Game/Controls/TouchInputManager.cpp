/*
 * Polls the engine's touches once per frame into a fixed pool of reused records. Awake lets one
 * manager own the shared instance and builds the pool; Update, Records and ActiveTouches then go
 * through RefreshIfStale, which leaves the work to the first caller of a frame. Refresh matches
 * touches to records by finger id, binds new fingers to free records and frees the records that no
 * touch matched.
 */
#include "Game/Controls/TouchInputManager.h"

#include "Game/Controls/TouchControlUtil.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Touch.h"

Managed::Ref<TouchInputManager> TouchInputManager::s_Instance;

void TouchInputManager::Construct()
{
    MultiTouch = true;
    // No frame has a negative count, so the first refresh is not taken as already done.
    UpdatedFrame = -1;
}

void TouchInputManager::Awake()
{
    SetUseGUILayout(false);
    if (VornaEngine::Object::OperatorBool(s_Instance.Get()) && s_Instance.Get() != this)
    {
        TouchControlUtil::DestroyWithError(GetGameObject().Get(), GameNames::Controls::kSecondManager);
        // Leaving before the pool is made keeps RefreshIfStale idle on the refused manager, should
        // its Update still run.
        return;
    }
    s_Instance = this;
    Pool = Managed::New<RecordList>();
    for (int32_t i = 0; i < kPoolSize; ++i)
        Pool->Add(Managed::New<TouchInputRecord>());
}

void TouchInputManager::OnDestroy()
{
    // A refused second manager leaves the scene's one in place.
    if (s_Instance.Get() == this)
        s_Instance = nullptr;
}

void TouchInputManager::Update()
{
    RefreshIfStale();
}

void TouchInputManager::RefreshIfStale()
{
    const int32_t frame = VornaEngine::Time::GetFrameCount();
    if (UpdatedFrame == frame || !Pool)
        return;
    UpdatedFrame = frame;
    Refresh();
}

void TouchInputManager::Refresh()
{
    VornaEngine::Input::SetMultiTouchEnabled(MultiTouch);
    const int32_t count = VornaEngine::Input::GetTouchCount();
    for (int32_t t = 0; t < count; ++t)
    {
        const VornaEngine::Touch touch = VornaEngine::Input::GetTouch(t);
        if (TouchInputRecord* record = FindByFinger(touch.m_FingerId))
        {
            record->Seen = true;
            // The step is measured against the stored position: from (100, 40) to (112, 37) gives
            // (12, -3).
            record->Delta = VornaEngine::Vector2{touch.m_Position.x - record->Position.x, touch.m_Position.y - record->Position.y};
            record->Position = touch.m_Position;
            record->Phase = touch.m_Phase;
            continue;
        }
        // Records are freed only after this loop. With five fingers bound, a sixth touch is
        // dropped for this frame even if one of the five has just vanished, and can be bound at
        // the next refresh.
        TouchInputRecord* free = FindByFinger(TouchInputRecord::kFree);
        if (free == nullptr)
        {
            TouchControlUtil::Warn(GameNames::Controls::kPoolFull);
            continue;
        }
        CopyTouch(*free, touch.m_FingerId, touch.m_Phase, touch.m_Position, touch.m_PositionDelta);
    }
    for (int32_t i = 0; i < Pool->GetCount(); ++i)
    {
        TouchInputRecord& record = *(*Pool)[i];
        // Seen lasts for one refresh: a matched record has it cleared for the next one, and an
        // unmatched record, free ones included, is reset.
        if (record.Seen)
            record.Seen = false;
        else
            record.Reset();
    }
}

void TouchInputManager::CopyTouch(TouchInputRecord& record, int32_t fingerId, int32_t phase, const VornaEngine::Vector2& position,
                                  const VornaEngine::Vector2& delta)
{
    record.Seen = true;
    record.Position = position;
    record.Delta = delta;
    record.Phase = phase;
    record.FingerId = fingerId;
}

TouchInputManager::RecordList& TouchInputManager::Records()
{
    RefreshIfStale();
    return *Pool;
}

// The list is new for each call but holds the pool's own records, so their contents change with
// the next refresh.
Managed::Ref<TouchInputManager::RecordList> TouchInputManager::ActiveTouches()
{
    Managed::Ref<RecordList> active = Managed::New<RecordList>();
    RecordList& records = Records();
    for (int32_t i = 0; i < records.GetCount(); ++i)
        if (records[i]->IsLive())
            active->Add(records[i]);
    return active;
}

TouchInputRecord* TouchInputManager::FindByFinger(int32_t fingerId)
{
    for (int32_t i = 0; Pool && i < Pool->GetCount(); ++i)
        if ((*Pool)[i]->FingerId == fingerId)
            return (*Pool)[i].Get();
    return nullptr;
}

VORNA_CLASS_BEGIN(TouchInputManager, "", "TouchInputManager", GetGameAssembly, Managed::kClassPublic)
    c.Static("Instance", &Self::s_Instance);
    VORNA_FIELD(MultiTouch).Public();
    VORNA_FIELD(Pool);
    VORNA_FIELD(UpdatedFrame);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Update);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(ActiveTouches);
    VORNA_METHOD(FindByFinger);
VORNA_CLASS_END

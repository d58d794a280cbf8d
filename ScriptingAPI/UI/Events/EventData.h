// The event data records every event carries: EventDataBase (the consumed flag),
// SelectionEventData (the event system the event belongs to) and MoveEventData (a navigation
// move). The pointer record is PointerEventRecord.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine::UI
{
class EventSystem;

enum NavigationDirection : int32_t
{
    kNavigateLeft = 0,
    kNavigateUp = 1,
    kNavigateRight = 2,
    kNavigateDown = 3,
    kNavigateNone = 4,
};

class EventDataBase : public System::Object
{
    VORNA_CLASS(EventDataBase, System::Object)
public:
    virtual void ClearConsumed() { m_Consumed = false; }
    virtual void Consume() { m_Consumed = true; }
    virtual bool IsConsumed() { return m_Consumed; }

    bool m_Consumed = false;
};

class SelectionEventData : public EventDataBase
{
    VORNA_CLASS(SelectionEventData, EventDataBase)
public:
    void Construct(EventSystem* system);
    static Managed::Ref<SelectionEventData> Make(EventSystem* system);
    // Selecting through the event data selects through its event system.
    void SetSelection(GameObject* target);
    EventSystem* GetSystem() const { return m_System.Get(); }

    Managed::Ref<EventSystem> m_System;
};

class MoveEventData : public SelectionEventData
{
    VORNA_CLASS(MoveEventData, SelectionEventData)
public:
    void Construct(EventSystem* system);
    static Managed::Ref<MoveEventData> Make(EventSystem* system);
    Vector2 GetMoveAxes() const { return m_MoveAxes; }
    void SetMoveAxes(Vector2 value) { m_MoveAxes = value; }
    NavigationDirection GetMoveDirection() const { return m_MoveDirection; }
    void SetMoveDirection(NavigationDirection value) { m_MoveDirection = value; }

    Vector2 m_MoveAxes{};
    NavigationDirection m_MoveDirection = kNavigateNone;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::NavigationDirection)

#include "Runtime/Core/Component.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"

namespace Vorna
{
IMPLEMENT_OBJECT_CLASS(Component, nullptr, nullptr, nullptr)

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode)
{
}

Component::~Component() = default;

void Component::CheckConsistency()
{
    GameObject* gameObject = m_GameObject.Get();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
        return;
    ErrorStringObject(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()).c_str(),
                      gameObject->GetInstanceID());
    // Not AddComponentEntry: it wakes the component, and the consistency pass runs before the
    // load wakes anything. A transform woken here builds its tree's storage over links that the
    // transforms' own checks have not repaired yet (storage freed twice, or a child list that
    // loops walked without end).
    gameObject->AddComponentEntryQuiet(*this);
    SetHideFlags(gameObject->GetHideFlags());
    gameObject->UpdateChangeNotificationMask();
}

const char* Component::GetName() const
{
    GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr ? gameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SetName(name);
}

bool Component::IsActive() const
{
    GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr && gameObject->IsActive();
}

void Component::SendMessage(const BuiltinMessage& message, MessageData& data)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SendMessage(message, data);
}
}

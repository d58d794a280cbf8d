#include "Runtime/Core/Component.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"

namespace Vorna
{
IMPLEMENT_OBJECT_CLASS(Component, nullptr, nullptr, nullptr)

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_GameObject(nullptr)
{
}

Component::~Component() = default;

void Component::CheckConsistency()
{
    if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) != -1)
        return;
    ErrorStringObject(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()).c_str(),
                      m_GameObject->GetInstanceID());
    m_GameObject->AddComponentEntry(*this);
}

const char* Component::GetName() const
{
    return m_GameObject != nullptr ? m_GameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

bool Component::IsActive() const
{
    return m_GameObject != nullptr && m_GameObject->IsActive();
}

void Component::SendMessage(const BuiltinMessage& message, MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessage(message, data);
}
}

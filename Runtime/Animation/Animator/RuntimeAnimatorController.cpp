/*
 * Keeps the links to everything that uses this asset: a change goes out to them as one message,
 * and cleanup drops them before the base class's own cleanup runs.
 */
#include "Runtime/Animation/Animator/RuntimeAnimatorController.h"

#include "Runtime/Core/MessageIdentifiers.h"

IMPLEMENT_ABSTRACT_OBJECT_CLASS(RuntimeAnimatorController, nullptr, nullptr, nullptr)

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(*this)
{
}

void RuntimeAnimatorController::CleanupBeforeDestroy()
{
    m_Users.DisconnectAll();
    Super::CleanupBeforeDestroy();
}

void RuntimeAnimatorController::NotifyUsers()
{
    MessageData data;
    m_Users.NotifyAll(kOnDidModifyAnimatorController, data);
}

// The base of every component: an engine object attached to one game object.
#pragma once

#include <cstdint>

#include "Runtime/Core/ImmediatePtr.h"
#include "Runtime/Core/Object.h"

class GameObject;
// GameObject's ClassID, for the owner reference's class check (GameObject.h asserts it).
template<>
struct ImmediatePtrClassID<GameObject>
{
    static constexpr int32_t value = 1;
};
struct BuiltinMessage;
struct MessageData;

// Why a component leaves the active scene.
enum DeactivateOperation : int32_t
{
    kDeactivateGameObjectDeactivated = 0,
    kDeactivateComponentWillBeDestroyed = 1,
    kDeactivateHierarchyWillBeDestroyed = 2,
};

// The change-notification bits components report to their game object.
enum : uint32_t
{
    // A stay handler; an enter or exit handler.
    kChangeNotificationCollisionStay = 0x1,
    kChangeNotificationCollisionEnterExit = 0x2,
    kChangeNotificationTransformChanged = 0x8,
    kChangeNotificationWillRenderObject = 0x10,
    kChangeNotificationTrigger = 0x200,
};

namespace Vorna
{
class Component : public EditorExtension
{
    DECLARE_OBJECT_CLASS(Component, EditorExtension, 2)
public:
    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override { (void)mode; }
    void CheckConsistency() override;
    // The game object's name, or the class name while detached.
    const char* GetName() const override;
    void SetName(const char* name) override;

    // Operations components add, in table order.
    virtual uint32_t GetChangeNotificationMask() const { return 0; }
    virtual void SetChangeNotificationMask(uint32_t mask) { (void)mask; }
    virtual void WillDestroyComponent() {}
    virtual void Deactivate(DeactivateOperation operation) { (void)operation; }

    // Defined in GameObject.h, where GameObject is complete.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    GameObject* GetGameObjectPtr() const { return m_GameObject.Get(); }
    // The game object without resolving a reference still waiting for first use (then null).
    GameObject* GetGameObjectIfResolved() const { return m_GameObject.GetIfResolved(); }
    GameObject& GetGameObject() const { return *m_GameObject.Get(); }
    // The game object's address for a read-ahead hint: no test, no resolving (see GetStoredWord).
    uintptr_t GetGameObjectWordForReadAhead() const { return m_GameObject.GetStoredWord(); }
    // Only the game object's component list and its repairs set the owner.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }
    // Active in the hierarchy through the game object; false while detached.
    bool IsActive() const;

    // The send of the game object; nothing while detached.
    void SendMessage(const BuiltinMessage& message, MessageData& data);

private:
    ImmediatePtr<GameObject> m_GameObject;
};
}

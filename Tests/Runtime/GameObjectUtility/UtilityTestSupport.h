// Shared fixtures of the game-object utility tests: the object model with the real Transform
// and the real script component over a started scripting runtime (ScriptTestSupport.h), small
// stand-ins for the physics and rendering classes (registered under their own ClassIDs), a log
// recorder and a journal of awakes and removals.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

#define VORNA_STAND_IN(Name, Base, ID)                                          \
    class Name : public Base                                                    \
    {                                                                           \
        DECLARE_OBJECT_CLASS(Name, Base, ID)                                    \
    public:                                                                     \
        Name(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {} \
    };

// A component that journals its awakes, resets and will-destroy calls ("<class> awake 4").
// Not a class of its own: the stand-ins derive from Component as the engine classes do.
class JournaledComponent : public Vorna::Component
{
public:
    JournaledComponent(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode) {}
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void SmartReset() override;
    void WillDestroyComponent() override;
};

VORNA_STAND_IN(Renderer, JournaledComponent, 25)
VORNA_STAND_IN(MeshRenderer, Renderer, 23)
VORNA_STAND_IN(MeshFilter, JournaledComponent, 33)
VORNA_STAND_IN(Rigidbody, JournaledComponent, 54)
VORNA_STAND_IN(Collider, JournaledComponent, 56)
VORNA_STAND_IN(BoxCollider, Collider, 65)
VORNA_STAND_IN(SphereCollider, Collider, 135)
VORNA_STAND_IN(CapsuleCollider, Collider, 136)
VORNA_STAND_IN(MeshCollider, Collider, 64)
VORNA_STAND_IN(Joint, JournaledComponent, 57)
VORNA_STAND_IN(HingeJoint, Joint, 59)
// Behaviours that belong to no update list.
class StandInBehaviour : public Behaviour
{
public:
    StandInBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

VORNA_STAND_IN(Collider2D, StandInBehaviour, 53)
VORNA_STAND_IN(BoxCollider2D, Collider2D, 61)
VORNA_STAND_IN(Light, StandInBehaviour, 108)
// A class under an ID no engine class claims, whose row requires the abstract AudioBehaviour.
VORNA_STAND_IN(AudioFilterStandIn, JournaledComponent, 164)

// Calls its hooks from Deactivate and WillDestroyComponent; counts destructor runs.
class HookComponent : public JournaledComponent
{
    DECLARE_OBJECT_CLASS(HookComponent, JournaledComponent, 321)
public:
    HookComponent(MemoryLabel label, ObjectCreationMode mode) : JournaledComponent(label, mode) {}
    ~HookComponent() override;
    void Deactivate(DeactivateOperation operation) override;
    void WillDestroyComponent() override;
    void (*m_OnDeactivate)(HookComponent& self) = nullptr;
    void (*m_OnWillDestroy)(HookComponent& self) = nullptr;
    void* m_UserData = nullptr;
    static std::atomic<int32_t> s_Destroyed;
};

// A component with one object reference and one value in its field list.
class RefHolder : public JournaledComponent
{
    DECLARE_OBJECT_CLASS(RefHolder, JournaledComponent, 322)
public:
    RefHolder(MemoryLabel label, ObjectCreationMode mode) : JournaledComponent(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    int32_t m_Target = 0;
    int32_t m_Value = 0;
};
// Attaches RefHolder's field list (defined with the cloning tests).
void InitializeRefHolder();

// Assets with one reference each: a Material (references followed) and a Mesh (a leaf class).
template<int32_t ID>
class ReferencingAsset : public NamedObject
{
public:
    ReferencingAsset(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    int32_t m_Reference = 0;
};
class Material : public ReferencingAsset<21>
{
    DECLARE_OBJECT_CLASS(Material, ReferencingAsset<21>, 21)
public:
    Material(MemoryLabel label, ObjectCreationMode mode) : ReferencingAsset<21>(label, mode) {}
};
class Mesh : public ReferencingAsset<43>
{
    DECLARE_OBJECT_CLASS(Mesh, ReferencingAsset<43>, 43)
public:
    Mesh(MemoryLabel label, ObjectCreationMode mode) : ReferencingAsset<43>(label, mode) {}
};
// Attach the assets' field lists (defined with the unloading tests).
void InitializeMaterial();
void InitializeMesh();

std::vector<std::string>& Journal();

// A woken, active game object with a Transform.
GameObject& MakeGameObject(const char* name, Transform* parent = nullptr);
std::vector<std::string> ComponentClassNames(const GameObject& gameObject);

class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    const std::vector<std::string>& Messages() const { return m_Messages; }
    const std::vector<int32_t>& InstanceIDs() const { return m_InstanceIDs; }
    size_t Count(const std::string& text) const;

private:
    static void Record(const char* message, core::string&, core::string&, int32_t, core::string&, int32_t*, uint32_t,
                       int32_t instanceID);
    static LogRecorder* s_Current;
    std::vector<std::string> m_Messages;
    std::vector<int32_t> m_InstanceIDs;
};

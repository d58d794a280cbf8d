#include "UtilityTestSupport.h"

#include <algorithm>

#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Tests/Runtime/GameObjectUtility/ScriptTestSupport.h"
#include "Tests/Runtime/GameObjectUtility/WokenGameObject.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// Entries carry over from one test to the next until somebody clears the list through Journal().
std::vector<std::string> s_Journal;

// GoogleTest runs SetUp once before the first test and TearDown once after the last, not around
// each test.
class UtilityEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        Renderer::StaticRegisterClassID();
        MeshRenderer::StaticRegisterClassID();
        MeshFilter::StaticRegisterClassID();
        Rigidbody::StaticRegisterClassID();
        Collider::StaticRegisterClassID();
        BoxCollider::StaticRegisterClassID();
        SphereCollider::StaticRegisterClassID();
        CapsuleCollider::StaticRegisterClassID();
        MeshCollider::StaticRegisterClassID();
        Joint::StaticRegisterClassID();
        HingeJoint::StaticRegisterClassID();
        Collider2D::StaticRegisterClassID();
        BoxCollider2D::StaticRegisterClassID();
        Light::StaticRegisterClassID();
        AudioFilterStandIn::StaticRegisterClassID();
        HookComponent::StaticRegisterClassID();
        RefHolder::StaticRegisterClassID();
        Material::StaticRegisterClassID();
        Mesh::StaticRegisterClassID();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        StartRegisteredClassesForTests();
        StartScriptingForTests();
    }

    void TearDown() override
    {
        // What the tests left behind, so leak checks see only real leaks.
        ShutdownBatchDeleteThread();
        StopScriptingForTests();
        // Collected first, because unregistering inside ForEach would change the map while it is
        // being walked.
        std::vector<Object*> remaining;
        Object::GetIDMap().ForEach([&](int32_t, Object* object) { remaining.push_back(object); });
        // Two passes: every leftover is unregistered before the first one is freed, so no
        // registered object is already gone.
        for (Object* object : remaining)
            Object::UnregisterInstance(*object);
        for (Object* object : remaining)
            Object::FreeMemory(object);
        // Scripting was stopped before the objects were freed but is shut down only now, and the
        // class data goes last because the objects needed it until then.
        ShutdownScriptingForTests();
        CleanupAllClasses();
    }
};

// The static initializer registers the environment before main runs the tests. GoogleTest takes
// ownership and deletes it, so it must not be deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new UtilityEnvironment);
}

// The first argument is where the classes further down pass an initializer; these have nothing to
// set up.
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Renderer, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(MeshRenderer, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(MeshFilter, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Rigidbody, nullptr, nullptr, nullptr)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(BoxCollider, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(SphereCollider, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(CapsuleCollider, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(MeshCollider, nullptr, nullptr, nullptr)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Joint, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(HingeJoint, nullptr, nullptr, nullptr)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(Collider2D, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(BoxCollider2D, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Light, nullptr, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(AudioFilterStandIn, nullptr, nullptr, nullptr)
namespace
{
// The cast holds because the handler is registered for HookComponent's class ID only.
void JournalChildrenChanged(Object& receiver, int32_t, MessageData&)
{
    s_Journal.push_back(std::string("children changed ") + static_cast<Vorna::Component&>(receiver).GetName());
}

void InitializeHookComponent()
{
    RegisterMessageHandler(HookComponent::kClassID, kOnTransformChildrenChanged, &JournalChildrenChanged, kMessageParamNone);
}
}

IMPLEMENT_OBJECT_CLASS(HookComponent, &InitializeHookComponent, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(RefHolder, &InitializeRefHolder, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Material, &InitializeMaterial, nullptr, nullptr)
IMPLEMENT_OBJECT_CLASS(Mesh, &InitializeMesh, nullptr, nullptr)

std::atomic<int32_t> HookComponent::s_Destroyed {0};

HookComponent::~HookComponent()
{
    // Atomic, so the count stays right if destructors run on several threads. It runs on across
    // tests unless one sets it back.
    s_Destroyed.fetch_add(1);
}

void HookComponent::Deactivate(DeactivateOperation operation)
{
    s_Journal.push_back("HookComponent deactivate " + std::to_string(operation));
    // One-shot, so a handler that destroys this component does not recurse through the next deactivation.
    if (auto hook = m_OnDeactivate)
    {
        m_OnDeactivate = nullptr;
        // The hook may have destroyed this component, so nothing touches a member after the call.
        hook(*this);
    }
}

void HookComponent::WillDestroyComponent()
{
    // Journaled first, so the entry precedes whatever the hook writes. Unlike the deactivation
    // hook, this one stays set.
    JournaledComponent::WillDestroyComponent();
    if (m_OnWillDestroy != nullptr)
        m_OnWillDestroy(*this);
}

// The mode is written as its number. Like the overrides below, this only journals and does not
// call Component's version.
void JournaledComponent::AwakeFromLoad(AwakeFromLoadMode mode)
{
    s_Journal.push_back(std::string(GetClassName()) + " awake " + std::to_string(mode));
}

void JournaledComponent::Reset()
{
    s_Journal.push_back(std::string(GetClassName()) + " reset");
}

void JournaledComponent::SmartReset()
{
    s_Journal.push_back(std::string(GetClassName()) + " smart reset");
}

void JournaledComponent::WillDestroyComponent()
{
    s_Journal.push_back(std::string(GetClassName()) + " will destroy");
}

std::vector<std::string>& Journal()
{
    return s_Journal;
}

// MakeWokenGameObject leaves the object inactive, so activation comes last, after the Transform is
// attached and the object woken. An object the test does not destroy is freed in the environment's
// TearDown.
GameObject& MakeGameObject(const char* name, Transform* parent)
{
    GameObject& gameObject = MakeWokenGameObject(name, parent);
    gameObject.Activate();
    return gameObject;
}

std::vector<std::string> ComponentClassNames(const GameObject& gameObject)
{
    // Names follow component index order, so a comparison checks the order as well as the set.
    std::vector<std::string> names;
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        names.push_back(gameObject.GetComponentAtIndex(i).GetClassName());
    return names;
}

LogRecorder* LogRecorder::s_Current = nullptr;

// The hook is a bare function without a user pointer, so Record finds its recorder through
// s_Current. Only one recorder may live at a time: a second would take over the messages, and the
// first destructor would end recording for both.
LogRecorder::LogRecorder()
{
    s_Current = this;
    SetLogStackTraceExtractor(&Record);
}

LogRecorder::~LogRecorder()
{
    // Unhooked before the pointer is cleared, the reverse of the constructor. The hook becomes
    // null; an extractor set earlier does not come back.
    SetLogStackTraceExtractor(nullptr);
    s_Current = nullptr;
}

size_t LogRecorder::Count(const std::string& text) const
{
    // Counts whole messages equal to the text, not messages that contain it.
    return static_cast<size_t>(std::count(m_Messages.begin(), m_Messages.end(), text));
}

void LogRecorder::Record(const char* message, core::string&, core::string&, int32_t, core::string&, int32_t*, uint32_t, int32_t instanceID)
{
    if (s_Current == nullptr)
        return;
    // Both lists grow together, so Messages()[i] and InstanceIDs()[i] describe the same log call.
    s_Current->m_Messages.push_back(message);
    s_Current->m_InstanceIDs.push_back(instanceID);
}

#include "Tests/Game/World/WorldTestEnvironment.h"

#include "Game/GameClasses.h"
#include "Game/World/ProceduralMeshBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/ScriptHostForTests.h"

namespace
{
class WorldEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        EnsureGameClasses();
        m_Host.Start("GameWorldTests", {"Game.dll"});
        m_Physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        GetManagerContext().managers[kPhysicsManagerSlot] = m_Physics;
        m_Physics->AwakeFromLoad(kAwakeFromLoadDefault);
    }

    void TearDown() override
    {
        m_Physics->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Physics);
        GetManagerContext().managers[kPhysicsManagerSlot] = nullptr;
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
    PhysicsManager* m_Physics = nullptr;
};

testing::Environment* const s_WorldEnvironment = testing::AddGlobalTestEnvironment(new WorldEnvironment);
}

void WorldTest::TearDown()
{
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (VornaEngine::Object::OperatorBool(it->Get()))
            VornaEngine::Object::DestroyImmediateDefault(it->Get());
    m_Objects.clear();
    GetDelayedCallManager().ClearAll();
    Managed::CollectGarbage();
}

VornaEngine::GameObject& WorldTest::MakeObject(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    m_Objects.push_back(object);
    return *object;
}

Managed::Ref<System::Collections::Generic::List<VornaEngine::Vector2>> WorldTest::PointsOf(std::initializer_list<VornaEngine::Vector2> points)
{
    auto list = Managed::New<System::Collections::Generic::List<VornaEngine::Vector2>>();
    for (const VornaEngine::Vector2& point : points)
        list->Add(point);
    return list;
}

ProceduralMeshBuilder& WorldTest::MakeBuilder(std::initializer_list<VornaEngine::Vector2> points)
{
    ProceduralMeshBuilder& builder = *MakeObject("Ramp").AddComponentOfType<ProceduralMeshBuilder>();
    builder.OutlinePoints = PointsOf(points);
    return builder;
}

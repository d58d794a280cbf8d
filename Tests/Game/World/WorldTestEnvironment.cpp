/*
 * Brings up one engine for the whole test program and gives each case objects, materials and an
 * input manager that are taken away again after it. The global environment registers the classes,
 * starts the script host and then the physics manager, and stops them in reverse order once all
 * cases have run. Time and screen size come from variables here that the engine reads through
 * hooks, so the fixture's helpers change them without restarting anything. A frame moves the clock
 * first, then runs the player loop and the end-of-frame work.
 */
#include "Tests/DrawingClassesForTests.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

#include <cstring>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/World/Geometry/ProceduralMeshBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "Runtime/Animation/AnimationClassRegistrations.h"
#include "Runtime/UI/UIClassRegistrations.h"
#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRendererClassRegistrations.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/GUITexture.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Game/ScreenClockAndTimeForTests.h"
#include "Tests/Game/ShaderlessMaterial.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/ScreenForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
// The clock only goes on and is not set back between cases, so a case should measure time from its
// own start and not expect it to be zero.
double s_WorldClock = 0.0;
int32_t s_ScreenWidth = 800;
int32_t s_ScreenHeight = 600;

// The cameras' viewport: 800 × 600 pixels unless a case sets another size.

class WorldEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterDrawingClassesForTests();
        InvokeParticleSystemClassRegistrations();
        InvokeParticleSystemRendererClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeInputClassRegistrations();
        InvokeResourcesClassRegistrations();
        // The curve animator drives raw images of the engine's UI framework.
        InvokeUIClassRegistrations();
        EnsureUIFrameworkClasses();
        Font::StaticRegisterClassID();
        TextRenderingPrivate::GUIText::StaticRegisterClassID();
        GUITexture::StaticRegisterClassID();
        GUILayer::StaticRegisterClassID();
        // The offset line's clip.
        InvokeAnimationClassRegistrations();
        EnsureGameClasses();
        EnsureUIToolkitClasses();
        // The native and managed classes are set up before the host starts, and the physics
        // manager is produced only after it. A new class registration belongs above this line.
        m_Host.Start("GameWorldTests", {"VornaEngine.UI.dll", "Game.dll", "EffectsKit.dll", "TweenKit.dll", "UIToolkit.dll", "GameWorldTests.dll"});
        m_Physics = static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        // The slot is filled before the manager awakes, so code that looks it up through the
        // context during that step finds it.
        GetManagerContext().managers[kPhysicsManagerSlot] = m_Physics;
        m_Physics->AwakeFromLoad(kAwakeFromLoadDefault);
        // The hooks take the addresses of the size variables and a function that reads the clock,
        // not copies, so later changes reach the engine.
        m_Environment.Start(&ScreenForTests<&s_ScreenWidth, &s_ScreenHeight>::Make, [] { return s_WorldClock; });
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp: clock and screen first, then physics, and last the
        // script host.
        m_Environment.Stop();
        m_Physics->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Physics);
        GetManagerContext().managers[kPhysicsManagerSlot] = nullptr;
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
    PhysicsManager* m_Physics = nullptr;
    ScreenClockAndTimeForTests m_Environment;
};

// This runs as a static initializer, before main. It only registers the environment, whose SetUp
// waits until the tests are run. The test framework owns the object and deletes it, so nothing
// here may.
testing::Environment* const s_WorldEnvironment = testing::AddGlobalTestEnvironment(new WorldEnvironment);
}

void WorldTest::SetScreenSize(int32_t width, int32_t height)
{
    s_ScreenWidth = width;
    s_ScreenHeight = height;
}

// Meant for one call per case: m_Input holds a single manager, and teardown removes just that one.
// Without a call the slot stays empty.
InputManager& WorldTest::UseInputManager()
{
    m_Input = static_cast<InputManager*>(Object::Produce(InputManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    m_Input->Reset();
    m_Input->AwakeFromLoad(kAwakeFromLoadDefault);
    GetManagerContext().managers[kInputManagerSlot] = m_Input;
    return *m_Input;
}

// A fixture that overrides this has to call it after its own clean-up, because the objects its
// members point to are destroyed here.
void WorldTest::TearDown()
{
    SetScreenSize(800, 600);
    // A case may end with the clock frozen (a menu panel that holds play).
    GetTimeManager().SetTimeScale(1.0f);
    DestroyManagedGameObjects(m_Objects);
    // A case may have destroyed a material itself. The reference is then not null but tests as
    // false, and it is skipped instead of being destroyed twice.
    for (Managed::Ref<VornaEngine::Material>& material : m_Materials)
        if (VornaEngine::Object::OperatorBool(material.Get()))
            VornaEngine::Object::DestroyImmediateDefault(material.Get());
    // The references are dropped before the collection at the end, otherwise they would keep the
    // managed materials alive.
    m_Materials.clear();
    if (m_Input != nullptr)
    {
        // The slot is emptied before the manager is deleted, so the context never points at freed
        // memory.
        GetManagerContext().managers[kInputManagerSlot] = nullptr;
        m_Input->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Input);
        m_Input = nullptr;
    }
    // Calls still waiting from this case would otherwise come due in the frames of a later one.
    GetDelayedCallManager().ClearAll();
    Managed::CollectGarbage();
}

RiderController& WorldTest::MakeStateOnlyRider()
{
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    RiderController& rider = *MakeObject(GameNames::Rider::kRiderObject).AddComponentOfType<RiderController>();
    // Switched off before any frame has run, so the player loop leaves the state set by the case
    // alone.
    rider.SetEnabled(false);
    return rider;
}

VornaEngine::GameObject& WorldTest::MakeObject(const char* name)
{
    return MakeManagedGameObject(m_Objects, name);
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

Managed::Ref<VornaEngine::Material> WorldTest::MakeMaterial()
{
    Managed::Ref<VornaEngine::Material> material = MakeShaderlessMaterial();
    // Keeping a reference here both holds the material through collections during the case and
    // lets teardown find it.
    m_Materials.push_back(material);
    return material;
}

const char* WorldTest::HeaderOf(const Managed::Class& klass, const char* field)
{
    for (const Managed::Field* candidate : klass.GetFields())
    {
        if (std::strcmp(candidate->GetName(), field) != 0)
            continue;
        const Managed::AttributeData* header = Managed::FindAttributeOf(candidate->GetAttributes(), VornaEngine::HeaderAttribute::StaticClass());
        // Null stands for a field without a header, and also for a header that does not have
        // exactly one argument. The text belongs to the class's attribute data, so the caller must
        // not free it.
        return header != nullptr && header->arguments.size() == 1 ? header->arguments[0].text : nullptr;
    }
    // An unknown field name is reported as a failure, so that a misspelt name cannot pass for a
    // field without a header.
    ADD_FAILURE() << klass.GetName() << " has no field " << field;
    return nullptr;
}

void WorldTest::AdvanceClock(double seconds)
{
    // The next frame sees the whole gap: AdvanceClock(1.0) followed by RunFrames(1) puts the clock
    // 1.02 seconds further on.
    s_WorldClock += seconds;
}

void WorldTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves before the loop runs, so the first frame already has its step; fifty
        // frames make one second. As 0.02 is not exact in binary, sums drift slightly and times
        // are better compared with a tolerance.
        s_WorldClock += 0.02;
        PlayerLoop(false);
        // What a drawn frame runs after rendering: the end-of-frame waits resume.
        PlayerEndOfFrame(false);
    }
}

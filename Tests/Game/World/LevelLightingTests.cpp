// The level lighting's globals read from the engine's global shader values: the main and point
// lights pushed on change only (by more than 0.001), the four nearest vertex lights, the colour
// clamp, a two-light scene, all flags clear, and the engine lights switched off.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Game/EffectObjects/BatchScope.h"
#include "Game/EffectObjects/MeshGroupCombiner.h"
#include "Game/GameNames.h"
#include "Game/World/Lighting/LevelLighting.h"
#include "Game/World/Lighting/LightToggle.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace levellightingtest
{
// The test's own managed class needs an assembly to belong to; the class registration below names
// this getter.
VORNA_ASSEMBLY(GetLevelLightingTestAssembly, "GameWorldTests.dll")

// A custom timed action's update: counts its passes and never finishes.
class PassCounter : public System::Object
{
    VORNA_CLASS(PassCounter, System::Object)
public:
    // The parameters and the return type have to fit BatchScopeCustomUpdate, because the last test
    // binds this method to that delegate. Returning false keeps the action unfinished, so a second
    // pass would be counted too.
    bool Tick(MeshGroupCombiner*, float, float, float)
    {
        ++passes;
        return false;
    }
    int32_t passes = 0;
};
} // namespace levellightingtest

// The registration is what lets FindMethod("Tick") find the method by its name. It stands outside
// the namespace, hence the qualified names.
VORNA_CLASS_BEGIN(levellightingtest::PassCounter, "LevelLightingTests", "PassCounter", levellightingtest::GetLevelLightingTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Tick);
VORNA_CLASS_END

namespace
{
constexpr uint32_t kLightingMainCameraTag = 5;
// Mark writes this value over a global, and Global returns it for one that does not exist. Reading
// it back after a Mark means that nothing was pushed in between. It works only while no test's
// lights produce (−7, −7, −7, −7) themselves.
const Vector4f kSentinel(-7.0f, -7.0f, -7.0f, -7.0f);

class LevelLightingTest : public WorldTest
{
protected:
    // The lighting is added before a test has made its lights, so the tests about lights call
    // Rebuild once theirs are set up.
    void SetUp() override
    {
        VornaEngine::GameObject& camera = MakeObject("LightingCamera");
        // The tag is set on the engine's object behind the wrapper. The camera is never moved, and
        // the vertex light tests measure from a point in front of it.
        static_cast<::GameObject*>(camera.GetCachedPtr())->SetTag(kLightingMainCameraTag);
        camera.AddComponentOfType<VornaEngine::Camera>();
        m_Lighting = MakeObject("Lighting").AddComponentOfType<LevelLighting>().Get();
    }
    void TearDown() override
    {
        // The registry, the entries and the flags are static and outlive the component. They are
        // reset before the base class tears down, so that no entry of this test's lights is left
        // for the next one.
        LevelLighting::ClearRegistryAndScope();
        LevelLighting::s_MainEntry = nullptr;
        LevelLighting::s_PointEntry = nullptr;
        LevelLighting::s_HasVertexLights = false;
        LevelLighting::s_LightingActive = false;
        LevelLighting::s_KeepEngineLights = false;
        WorldTest::TearDown();
    }
    // A light of the type (1 directional, 2 point) and render mode (2 vertex) at the position.
    ::Light& MakeLight(const char* name, int32_t type, int32_t renderMode, const VornaEngine::Vector3& position)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        object.GetTransform()->SetPosition(position);
        auto& light = *static_cast<::Light*>(object.AddComponentOfType<VornaEngine::Light>()->GetCachedPtr());
        SharedLightData& data = light.GetWritableLightData();
        data.m_Type = type;
        data.m_RenderMode = renderMode;
        // Type and mode are written straight into the light's data and not through setters, so the
        // refresh has to come after both writes.
        light.RefreshLightData();
        return light;
    }
    static ShaderPropertySheet& Globals() { return GetGlobalShaderPassContextForScripts().properties; }
    // The property sheet is keyed by number, so names are turned into ids before each lookup.
    static int32_t IdOf(const char* name) { return VornaEngine::Shader::PropertyToID(System::String::New(name).Get()); }
    static bool Has(const char* name) { return Globals().FindIndex(kShaderPropVector, IdOf(name)) >= 0; }
    // A missing global gives the sentinel and not zeros, so a check for zeros also proves that the
    // global exists.
    static Vector4f Global(const char* name)
    {
        const int32_t index = Globals().FindIndex(kShaderPropVector, IdOf(name));
        return index >= 0 ? Globals().GetVector(index) : kSentinel;
    }
    static void Mark(const char* name) { Globals().SetVector(IdOf(name), kSentinel); }
    // MakeLight returns the engine's light, while the transform is reached through its managed
    // wrapper.
    static VornaEngine::Transform& TransformOf(::Light& light)
    {
        return *static_cast<VornaEngine::Light*>(GetOrCreateScriptingWrapper(&light))->GetTransform();
    }

    LevelLighting* m_Lighting = nullptr;
};
}

TEST_F(LevelLightingTest, TheMainAndPointLightsArePushedOnceThenOnlyPastAThousandth)
{
    namespace Names = GameNames::Lighting;
    ::Light& sun = MakeLight("Sun", 1, 0, VornaEngine::Vector3{1.0f, 2.0f, 3.0f});
    sun.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    sun.SetIntensity(2.0f);
    ::Light& lamp = MakeLight("Lamp", 2, 0, VornaEngine::Vector3{4.0f, 5.0f, 6.0f});
    lamp.SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    // The lamp needs this flag to be handled. The main light's flag is already set by default, as
    // the test that clears it shows.
    m_Lighting->pointLightFlag = true;
    m_Lighting->Rebuild();
    // The colour is multiplied by the intensity: red 1 × 2, green 0.5 × 2, blue 0.25 × 2.
    EXPECT_EQ(Global(Names::kMainColor), Vector4f(2.0f, 1.0f, 0.5f, 2.0f));
    EXPECT_EQ(Global(Names::kMainPosition), Vector4f(1.0f, 2.0f, 3.0f, 1.0f));
    // The sun is not rotated. The expected z and w fit (0, 0, −1, 1) scaled to length 1 over all
    // four components: its length is √2, so each part becomes about 0.7071.
    const float root = 1.0f / std::sqrt(2.0f);
    const Vector4f direction = Global(Names::kMainDirection);
    EXPECT_NEAR(direction.z, -root, 1e-6f);
    EXPECT_NEAR(direction.w, root, 1e-6f);
    EXPECT_EQ(Global(Names::kPointColor), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Global(Names::kPointPosition), Vector4f(4.0f, 5.0f, 6.0f, 1.0f));
    // The vertex lights' flag is not set here, yet their colours are written as zeros.
    for (const char* name : {Names::kFourRed, Names::kFourGreen, Names::kFourBlue})
        EXPECT_EQ(Global(name), Vector4f(0.0f, 0.0f, 0.0f, 0.0f)) << name;

    // Nothing changed: nothing pushed again.
    for (const char* name : {Names::kMainColor, Names::kMainPosition, Names::kPointColor, Names::kPointPosition})
        Mark(name);
    // The sentinels stay although they differ from the lights' values: the lighting compares with
    // what it last pushed and does not read the globals back.
    m_Lighting->LateUpdate();
    EXPECT_EQ(Global(Names::kMainColor), kSentinel);
    EXPECT_EQ(Global(Names::kPointPosition), kSentinel);
    // 0.0005 is within the threshold; 0.01 is past it.
    sun.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25025f, 1.0f));
    TransformOf(lamp).SetPosition(VornaEngine::Vector3{4.0f, 5.0f, 6.0005f});
    // The sun's blue rose by 0.00025, which the intensity of 2 turns into 0.0005 in the pushed
    // value. The lamp's z moved by 0.0005 directly.
    m_Lighting->LateUpdate();
    EXPECT_EQ(Global(Names::kMainColor), kSentinel);
    EXPECT_EQ(Global(Names::kPointPosition), kSentinel);
    // 0.255 × 2 = 0.51, which is 0.01 away from the 0.5 last pushed.
    sun.SetColor(ColorRGBAf(1.0f, 0.5f, 0.255f, 1.0f));
    TransformOf(lamp).SetPosition(VornaEngine::Vector3{4.0f, 5.0f, 6.01f});
    m_Lighting->LateUpdate();
    EXPECT_NEAR(Global(Names::kMainColor).z, 0.51f, 1e-6f);
    EXPECT_EQ(Global(Names::kPointPosition), Vector4f(4.0f, 5.0f, 6.01f, 1.0f));
    // Colour and position are tracked apart, so the sun's new colour does not push its position
    // again.
    EXPECT_EQ(Global(Names::kMainPosition), kSentinel) << "the sun did not move";
}

TEST_F(LevelLightingTest, TheFourVertexLightsNearestAheadOfTheCameraAreKeptAndTheirColoursClamped)
{
    namespace Names = GameNames::Lighting;
    m_Lighting->vertexLightFlag = true;
    m_Lighting->vertexIntensityScale = 2.0f;
    // The reference point is 1 ahead of the camera at the origin: (0, 0, 1).
    const float distances[] = {1.0f, 2.0f, 3.0f, 4.0f, 0.5f};
    for (int i = 0; i < 5; ++i)
    {
        ::Light& light = MakeLight("Vertex", 2, 2, VornaEngine::Vector3{0.0f, 0.0f, 1.0f + distances[i]});
        light.SetColor(ColorRGBAf(1.0f, 0.25f, 0.5f, 1.0f));
        // Only the first light is strong enough to reach the clamp. Its red 1 × 8 × 2 = 16 is cut
        // to 8, while its green 0.25 × 8 × 2 = 4 stays. The other lights give 2 and 0.5.
        light.SetIntensity(i == 0 ? 8.0f : 1.0f);
    }
    m_Lighting->Rebuild();
    // The slots follow the scene's light order; read them as (z, red, green, range) sorted by z.
    const Vector4f z = Global(Names::kFourZ);
    const Vector4f red = Global(Names::kFourRed);
    const Vector4f green = Global(Names::kFourGreen);
    const Vector4f range = Global(Names::kFourRange);
    std::vector<std::array<float, 4>> slots;
    for (int i = 0; i < 4; ++i)
        slots.push_back({z[i], red[i], green[i], range[i]});
    // Arrays compare element by element and z comes first. No two z are equal, so z alone decides
    // the order.
    std::sort(slots.begin(), slots.end());
    // z is 1 plus the distance. The test sets no range, so 10 is what the lights were made with.
    const std::vector<std::array<float, 4>> expected = {
        {1.5f, 2.0f, 0.5f, 10.0f}, {2.0f, 8.0f, 4.0f, 10.0f}, {3.0f, 2.0f, 0.5f, 10.0f}, {4.0f, 2.0f, 0.5f, 10.0f}};
    EXPECT_EQ(slots, expected) << "the light at 4 (z = 5) gave its slot to the one at 0.5; 1 × 8 × 2 is clamped to 8";
    EXPECT_FALSE(LevelLighting::s_MainEntry) << "the vertex lights are not the main light";
}

TEST_F(LevelLightingTest, AFullSetGivesUpTheFirstFoundOfItsFarthestSlotsThatAreFartherThanTheNewLight)
{
    // The distances are in the order the lights are made. If the registry keeps that order, the
    // slots fill with 3, 5, 5, 1. The light at 2 then finds 3, 5 and 5 farther and takes the first
    // 5's slot, and the light at 4 finds only the other 5. The slots end as 3, 2, 4, 1.
    m_Lighting->vertexLightFlag = true;
    // Distances from the reference point (0, 0, 1): two equally farthest, and two lights nearer
    // than some slotted ones once the four slots are full.
    for (float distance : {3.0f, 5.0f, 5.0f, 1.0f, 2.0f, 4.0f})
        MakeLight("Vertex", 2, 2, VornaEngine::Vector3{0.0f, 0.0f, 1.0f + distance});
    m_Lighting->Rebuild();
    // The result depends on the order in which the lighting visits its entries, so the test reads
    // that order from the linked list and does not assume the order of creation.
    std::vector<LightToggle*> order;
    for (LightToggle* entry = LevelLighting::s_FirstEntry.Get(); entry != nullptr; entry = entry->nextEntry.Get())
        order.push_back(entry);
    ASSERT_EQ(order.size(), 6u);
    // The choice as stated: gather the slotted entries farther than the new one (each told its
    // slot), and the farthest of them, the first found on equal distances, gives up its slot.
    std::vector<LightToggle*> slots;
    // −1 is the slotIndex expected of an entry that was never found farther than a new one.
    std::vector<int32_t> told(order.size(), -1);
    for (LightToggle* entry : order)
    {
        // The first four entries take the free slots in turn, whatever their distances.
        if (slots.size() < 4)
        {
            slots.push_back(entry);
            continue;
        }
        std::vector<int32_t> farther;
        for (int32_t i = 0; i < 4; ++i)
            if (slots[size_t(i)]->distance > entry->distance)
            {
                farther.push_back(i);
                // An entry is told its slot even if it then keeps it. In the order of creation,
                // the light at 3 is told 0 and stays there. An entry that takes over a slot is not
                // told by that.
                told[size_t(std::find(order.begin(), order.end(), slots[size_t(i)]) - order.begin())] = i;
            }
        // With no slotted entry farther away, the new light gets no slot.
        if (farther.empty())
            continue;
        int32_t farthest = farther[0];
        // The strict comparison keeps the first of equals. With >= the last of the two lights at 5
        // would give up its slot first.
        for (int32_t i : farther)
            if (slots[size_t(i)]->distance > slots[size_t(farthest)]->distance)
                farthest = i;
        slots[size_t(farthest)] = entry;
    }
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(LevelLighting::s_Slots->GetRef(i), slots[size_t(i)]) << "slot " << i;
    // Comparing the slots alone would miss an entry that was told the wrong index but kept its
    // place.
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(order[i]->slotIndex, told[i]) << "entry " << i;
}

TEST_F(LevelLightingTest, InATwoLightSceneAVertexModeLightServesByItsType)
{
    namespace Names = GameNames::Lighting;
    ::Light& sun = MakeLight("Sun", 1, 0, VornaEngine::Vector3{0.0f, 9.0f, 0.0f});
    sun.SetIntensity(0.5f);
    MakeLight("Lamp", 2, 2, VornaEngine::Vector3{3.0f, 1.0f, 0.0f});
    // The lamp has render mode 2, as the lights of the vertex tests do, but here only the point
    // light's flag is set. Its type, 2, makes it the point light.
    m_Lighting->pointLightFlag = true;
    m_Lighting->Rebuild();
    ASSERT_TRUE(LevelLighting::s_PointEntry);
    EXPECT_EQ(Global(Names::kPointPosition), Vector4f(3.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(Global(Names::kMainPosition), Vector4f(0.0f, 9.0f, 0.0f, 1.0f));
}

TEST_F(LevelLightingTest, AllFlagsClearPushOnlyTheRebuildsZeroColours)
{
    namespace Names = GameNames::Lighting;
    MakeLight("Sun", 1, 0, VornaEngine::Vector3{1.0f, 1.0f, 1.0f}).SetIntensity(1.0f);
    // This flag starts set, so it has to be cleared before the rebuild.
    m_Lighting->mainLightFlag = false;
    for (const char* name : {Names::kMainPosition, Names::kAmbientA})
        Mark(name);
    m_Lighting->Rebuild();
    // The checks come after both calls, so neither the rebuild nor the update of a frame may push
    // a position or an ambient value.
    m_Lighting->LateUpdate();
    EXPECT_FALSE(LevelLighting::s_LightingActive);
    EXPECT_EQ(Global(Names::kMainColor), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Global(Names::kPointColor), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Global(Names::kMainPosition), kSentinel);
    EXPECT_EQ(Global(Names::kAmbientA), kSentinel);
}

TEST_F(LevelLightingTest, WithoutKeepingEngineLightsEveryHandledLightIsSwitchedOff)
{
    ::Light& sun = MakeLight("Sun", 1, 0, VornaEngine::Vector3{0.0f, 5.0f, 0.0f});
    ::Light& lamp = MakeLight("Lamp", 2, 0, VornaEngine::Vector3{0.0f, 1.0f, 0.0f});
    ::Light& baked = MakeLight("Baked", 2, 0, VornaEngine::Vector3{0.0f, 2.0f, 0.0f});
    // The index is what marks the light as baked. It is set before the first rebuild, so both
    // rebuilds see it.
    baked.GetWritableLightData().m_BakedIndex = 1;
    // The first rebuild shows that the lights stay on while the flag is set, so their switching
    // off after the second one comes from the flag. The lamp goes off too, although the test never
    // sets the point light's flag.
    m_Lighting->keepEngineLights = true;
    m_Lighting->Rebuild();
    EXPECT_TRUE(sun.GetEnabled());
    EXPECT_TRUE(lamp.GetEnabled());
    m_Lighting->keepEngineLights = false;
    m_Lighting->Rebuild();
    EXPECT_FALSE(sun.GetEnabled());
    EXPECT_FALSE(lamp.GetEnabled());
    EXPECT_TRUE(baked.GetEnabled()) << "a baked light is left to the lightmaps";
}

TEST_F(LevelLightingTest, TheLevelOpensOneGroupOfTimedActionsAndRunsItsPassAtTearDown)
{
    // Whatever is open goes first, so the group seen after one frame is the one opened by the
    // start.
    LevelLighting::ClearRegistryAndScope();
    RunFrames(1);
    // The index is kept because the group is still checked after the component is gone.
    const int32_t group = BatchScope::s_CurrentGroup;
    ASSERT_NE(-1, group) << "the start opens a group";
    ASSERT_TRUE((*BatchScope::s_Groups)[group]->allowGrowth) << "the level's record lets its pool grow";

    Managed::Ref<levellightingtest::PassCounter> counter = Managed::New<levellightingtest::PassCounter>();
    Managed::Ref<BatchScopeCustomUpdate> tick = Managed::Cast<BatchScopeCustomUpdate>(
        System::MulticastDelegate::Create(BatchScopeCustomUpdate::StaticClass(), counter.Get(),
                                          *Managed::ClassOf<levellightingtest::PassCounter>::Get().FindMethod("Tick"))
            .Get());
    ASSERT_NE(nullptr, BatchScope::Custom(nullptr, tick.Get(), 0.0f, 100.0f));
    RunFrames(2);
    EXPECT_EQ(0, counter->passes) << "frames run no pass";
    VornaEngine::Object::DestroyImmediateDefault(m_Lighting->GetGameObject().Get());
    // The pointer is raw and its component has just been destroyed.
    m_Lighting = nullptr;
    EXPECT_EQ(1, counter->passes) << "the tear-down runs one";

    // Clearing the registry alone ends the group's growth but leaves it current. Only the call
    // that also clears the scope sets the current group to −1, so the two are checked in this
    // order.
    LevelLighting::ClearRegistry();
    EXPECT_FALSE((*BatchScope::s_Groups)[group]->allowGrowth);
    EXPECT_EQ(group, BatchScope::s_CurrentGroup);
    LevelLighting::ClearRegistryAndScope();
    EXPECT_EQ(-1, BatchScope::s_CurrentGroup);
}

// Lights, the scene's lightmaps and sorting-layer values through their managed classes: the
// intensity and shadow-strength clamps with the warning naming the value passed, the area
// light's derived range, lightmap slots replaced whole (a null element refused before anything
// changes), and layer values relative to the default layer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/LightmapData.h"
#include "ScriptingAPI/Graphics/LightmapSettings.h"
#include "ScriptingAPI/Graphics/SortingLayer.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/SortingLayersForTests.h"

namespace
{
using Managed::Ref;

// Compares whole messages, so a count of one proves the exact text, including the printed value.
// Other messages in the log do not affect the result.
size_t LightLogCount(const LogCapture& log, const std::string& text)
{
    size_t count = 0;
    for (const std::string& message : log.messages)
        count += message == text ? 1 : 0;
    return count;
}

class LightBindingsTest : public testing::Test
{
protected:
    // The pointer is null when a test made no light or has already destroyed it, and the object
    // must not be destroyed twice.
    void TearDown() override
    {
        if (m_GameObject != nullptr)
            DestroyObjectHighLevel(m_GameObject);
    }
    Light& MakeLight()
    {
        // The null entry ends the list of component names.
        const char* const components[] = {"Light", nullptr};
        m_GameObject = CreateGameObjectWithComponents("Sun", components);
        return *m_GameObject->QueryComponent<Light>();
    }
    // Shares its name with the Managed namespace without hiding it: a name in front of :: is
    // looked up among namespaces, types and templates, not functions. The reference returned does
    // not keep the wrapper alive by itself.
    static VornaEngine::Light& Managed(Light& light)
    {
        return *static_cast<VornaEngine::Light*>(GetOrCreateScriptingWrapper(&light));
    }

    ScopedShaderTestDevice m_Device;
    GameObject* m_GameObject = nullptr;
};

TEST_F(LightBindingsTest, IntensityAndShadowStrengthAreClampedAndAClampedStrengthIsReported)
{
    Light& native = MakeLight();
    VornaEngine::Light& light = Managed(native);
    // Intensity stops at 8, so 12 reads back as 8. Unlike shadow strength, this clamp is not
    // checked for a message.
    light.SetIntensity(12.0f);
    EXPECT_EQ(8.0f, light.GetIntensity());
    light.SetColor(VornaEngine::Color{0.5f, 0.25f, 1.0f, 1.0f});
    EXPECT_EQ(0.25f, light.GetColor().g);
    EXPECT_EQ(native.GetLightData().m_Type, light.GetType());

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A null warning means that nothing at all may be logged. Otherwise the text carries the value
    // as passed, before clamping, with six decimals. NaN is not let through: it ends up as 1 and
    // is reported like a value out of range.
    const struct
    {
        float value;
        float stored;
        const char* warning;
    } cases[] = {
        {0.5f, 0.5f, nullptr},
        {-1.0f, 0.0f, "Shadow strength -1.000000 was clamped to 0..1 range."},
        {1.5f, 1.0f, "Shadow strength 1.500000 was clamped to 0..1 range."},
        {nan, 1.0f, "Shadow strength nan was clamped to 0..1 range."},
    };
    for (const auto& c : cases)
    {
        // A fresh capture for each case, so a warning from the case before cannot satisfy or spoil
        // this one.
        LogCapture log;
        light.SetShadowStrength(c.value);
        EXPECT_EQ(c.stored, light.GetShadowStrength()) << c.value;
        if (c.warning != nullptr)
            EXPECT_EQ(1u, LightLogCount(log, c.warning)) << c.value;
        else
            EXPECT_TRUE(log.messages.empty()) << c.value;
    }
}

TEST_F(LightBindingsTest, AnAreaLightsRangeIsItsDerivedOneAndADestroyedLightThrows)
{
    Light& native = MakeLight();
    VornaEngine::Light& light = Managed(native);
    EXPECT_EQ(native.GetLightData().m_Range, light.GetRange());
    // The type and the area range are written on the native side, and the managed getter then has
    // to pick areaRange over m_Range according to the type.
    SharedLightData& data = native.GetWritableLightData();
    data.m_Type = kLightArea;
    data.areaRange = 3.5f;
    EXPECT_EQ(3.5f, light.GetRange());
    EXPECT_EQ(native.GetLightData().m_BakedIndex, light.GetBakedIndex());
    EXPECT_EQ(native.GetLightData().m_RenderMode, light.GetRenderMode());

    // Keeps the managed wrapper alive after its native light is destroyed, so that the calls below
    // reach a wrapper with nothing behind it.
    Ref<VornaEngine::Light> kept(&light);
    DestroyObjectHighLevel(m_GameObject);
    // Tells TearDown that the object is already gone.
    m_GameObject = nullptr;
    EXPECT_THROW(kept->GetIntensity(), Managed::Thrown<System::NullReferenceException>);
    // The clamp is still reported for a destroyed light, before its null reference.
    LogCapture log;
    EXPECT_THROW(kept->SetShadowStrength(2.0f), Managed::Thrown<System::NullReferenceException>);
    EXPECT_EQ(1u, LightLogCount(log, "Shadow strength 2.000000 was clamped to 0..1 range."));
}

class LightmapSettingsBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Whatever occupied the slot is kept, so TearDown can put it back for the tests that
        // follow.
        m_Previous = GetManagerFromContext(kLightmapSettingsSlot);
        m_Settings = static_cast<LightmapSettings*>(
            Object::Produce(LightmapSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        SetManagerInContext(kLightmapSettingsSlot, m_Settings);
        m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    void TearDown() override
    {
        // The slot is restored before the settings are destroyed, so the context never points at a
        // destroyed object.
        SetManagerInContext(kLightmapSettingsSlot, m_Previous);
        DestroySingleObject(m_Settings);
        DestroySingleObject(m_Texture);
    }
    // Builds a managed array in which true gives an element with the test texture and false leaves
    // the element null. {true, false} is thus an array of two whose element 1 is null.
    Ref<System::Array> Slots(std::initializer_list<bool> filled)
    {
        Ref<System::Array> array = System::Array::New(VornaEngine::LightmapData::StaticClass(), int32_t(filled.size()));
        int32_t i = 0;
        for (bool slot : filled)
        {
            if (slot)
            {
                Ref<VornaEngine::LightmapData> data = Managed::New<VornaEngine::LightmapData>();
                data->SetLightmapTexture(static_cast<VornaEngine::Texture2D*>(GetOrCreateScriptingWrapper(m_Texture)));
                array->SetRef(i, data.Get());
            }
            ++i;
        }
        return array;
    }

    Object* m_Previous = nullptr;
    LightmapSettings* m_Settings = nullptr;
    Texture2D* m_Texture = nullptr;
};

TEST_F(LightmapSettingsBindingsTest, TheListIsReplacedWholeAndANullElementChangesNothing)
{
    VornaEngine::LightmapSettings::SetLightmaps(Slots({true, true}).Get());
    ASSERT_EQ(2u, m_Settings->GetLightmaps().size());
    EXPECT_EQ(m_Texture->GetInstanceID(), m_Settings->GetLightmaps()[1].m_Lightmap.GetInstanceID());
    // An indirect texture that was never set is stored as instance ID 0.
    EXPECT_EQ(0, m_Settings->GetLightmaps()[1].m_IndirectLightmap.GetInstanceID());

    // Caught by hand because the message matters too: it names the offending element, counted from
    // zero.
    try
    {
        VornaEngine::LightmapSettings::SetLightmaps(Slots({true, false}).Get());
        ADD_FAILURE() << "a null element was taken";
    }
    catch (const Managed::Thrown<System::NullReferenceException>& e)
    {
        EXPECT_EQ("Element 1 is null", e.Get()->GetMessage()->ToUTF8());
    }
    // Element 0 of the refused array was valid, but the two entries of the earlier list still
    // stand, so the array is checked before any of it is stored.
    EXPECT_EQ(2u, m_Settings->GetLightmaps().size());

    // A null array is a legal way to empty the list, unlike a null element inside one.
    VornaEngine::LightmapSettings::SetLightmaps(nullptr);
    EXPECT_TRUE(m_Settings->GetLightmaps().empty());
}

TEST(SortingLayerBindings, ALayersValueIsItsPlaceRelativeToTheDefaultLayer)
{
    // The places are Back 0, Default 1 and Front 2. Subtracting the default's place gives -1, 0
    // and 1, whatever the IDs are. ID 5 belongs to no layer and gives 0, the same as the default.
    const SortingLayersForTests layers({{"Back", 12}, {"Default", 0}, {"Front", 77}});
    const struct
    {
        int32_t id;
        int32_t value;
    } cases[] = {{0, 0}, {77, 1}, {12, -1}, {5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.value, VornaEngine::SortingLayer::GetLayerValueFromID(c.id)) << c.id;
}
}

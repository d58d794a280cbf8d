// Whether shadows can be drawn: build settings, the device's shadow-map sampling and render
// textures, the quality level's shadows and, for directional lights, its shadow distance.
#include <gtest/gtest.h>

#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/ShadowSupport.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Puts a recording device and newly produced build and quality settings where AreShadowsEnabled
// looks for them, so a test can switch off one condition at a time. What was installed before is
// saved in SetUp and put back in TearDown.
class ShadowSupportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousDevice = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&m_Device);
        m_PreviousBuild = GetManagerFromContext(kBuildSettingsSlot);
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        m_Build = static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Build->Reset();
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInContext(kBuildSettingsSlot, m_Build);
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
    }
    void TearDown() override
    {
        // The slots are pointed away from the test's objects before those are deleted, so the
        // context does not hold a freed manager. The deletes use the fixture's own pointers, so a
        // test may empty a slot and its object is still destroyed.
        SetManagerInContext(kBuildSettingsSlot, m_PreviousBuild);
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        Object::DeleteLocked(m_Build);
        Object::DeleteLocked(m_Quality);
        // m_Device is a member and dies with the fixture after TearDown, so it has to be
        // uninstalled here.
        InstallGfxDevice(m_PreviousDevice);
    }
    // GetCurrent hands out a const level; the cast lets a test edit the settings in place, so the
    // code under test reads the edited values.
    QualitySetting& Level() { return const_cast<QualitySetting&>(m_Quality->GetCurrent()); }

    RecordingGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    Object* m_PreviousBuild = nullptr;
    Object* m_PreviousQuality = nullptr;
    BuildSettings* m_Build = nullptr;
    QualitySettings* m_Quality = nullptr;
};

TEST_F(ShadowSupportTest, Table)
{
    // One row: change spoils at most one condition of a setup that allows shadows, and enabled is
    // the answer expected for a light of that type. The lambdas capture nothing, which is what
    // lets them convert to plain function pointers.
    struct Case
    {
        const char* what;
        void (*change)(DeviceCapabilities&, BuildSettings&, QualitySetting&);
        int32_t type;
        bool enabled;
    };
    const Case cases[] = {
        {"everything present", [](DeviceCapabilities&, BuildSettings&, QualitySetting&) {}, kLightDirectional, true},
        {"built without shadows", [](DeviceCapabilities&, BuildSettings& b, QualitySetting&) { b.m_HasShadows = false; },
         kLightPoint, false},
        {"no shadow samplers (the GLES devices here)",
         [](DeviceCapabilities& c, BuildSettings&, QualitySetting&) { c.supportsShadows = false; }, kLightSpot, false},
        {"no render textures", [](DeviceCapabilities& c, BuildSettings&, QualitySetting&) { c.supportsRenderTextures = false; },
         kLightSpot, false},
        {"no cube render textures",
         [](DeviceCapabilities& c, BuildSettings&, QualitySetting&) { c.supportsCubemapRenderTextures = false; }, kLightPoint,
         false},
        {"no non-power-of-two render textures",
         [](DeviceCapabilities& c, BuildSettings&, QualitySetting&) { c.npotRenderTextureSupport = 0; }, kLightPoint, false},
        {"quality without shadows", [](DeviceCapabilities&, BuildSettings&, QualitySetting& q) { q.shadows = 0; }, kLightPoint,
         false},
        {"directional with no shadow distance",
         [](DeviceCapabilities&, BuildSettings&, QualitySetting& q) { q.shadowDistance = 0.0f; }, kLightDirectional, false},
        {"a point light ignores the distance",
         [](DeviceCapabilities&, BuildSettings&, QualitySetting& q) { q.shadowDistance = 0.0f; }, kLightPoint, true},
    };
    for (const Case& c : cases)
    {
        DeviceCapabilities& caps = m_Device.MutableCaps();
        // The whole baseline is written again for each row because the changes stay in the shared
        // objects. Without it the false m_HasShadows of the second row would turn off shadows in
        // the last row too, which expects true.
        caps.supportsShadows = caps.supportsRenderTextures = caps.supportsCubemapRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        m_Build->m_HasShadows = true;
        Level().shadows = 2;
        Level().shadowDistance = 40.0f;
        c.change(caps, *m_Build, Level());
        EXPECT_EQ(c.enabled, AreShadowsEnabled(c.type)) << c.what;
    }
}

TEST_F(ShadowSupportTest, NoDeviceOrManagersMeansNoShadows)
{
    // Both values would switch shadows off if they were 0, as the table shows, so they are set
    // here to keep them from causing the results below.
    m_Device.MutableCaps().npotRenderTextureSupport = 2;
    Level().shadows = 2;
    SetManagerInContext(kBuildSettingsSlot, nullptr);
    EXPECT_FALSE(AreShadowsEnabled(kLightPoint));
    // The build settings go back first, so that the next checks are about the absent device and
    // not about the empty slot.
    SetManagerInContext(kBuildSettingsSlot, m_Build);
    InstallGfxDevice(nullptr);
    EXPECT_FALSE(DeviceSupportsShadows());
    EXPECT_FALSE(AreShadowsEnabled(kLightPoint));
}
}

// The light component: defaults and derived values, the repairs, the vertex-light record, the
// copy-on-write of a held record, the stored form in every transfer kind with the older-version
// rules, manager membership with the game object's state, and the animation binding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Camera/Lighting/LightPropertyBinding.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/RecordingAnimationModule.h"
#include "Tests/Runtime/Camera/Lights/LightTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Checks a light in three ways: through the component's own setters and getters, through bare
// SharedLightData records repaired or precalculated by hand, and through the animation binding
// handler. Two lights that belong to no game object serve the record and transfer tests, usually
// with m_Light as the source and m_Read as the target. Tests that need the light manager or a
// transform create real game objects through the fixture, which lists what it creates and destroys
// it in TearDown. Each test starts from reset lights, so the expected numbers build on the reset
// values the first test pins down.
class LightTest : public testing::Test
{
protected:
    Light m_Light{kMemBaseObject, kCreateObjectDefault};
    Light m_Read{kMemBaseObject, kCreateObjectDefault};

    void SetUp() override
    {
        m_Light.Reset();
        m_Read.Reset();
    }
    // Each pointer still listed here is destroyed once more, so a test that destroys its own game
    // object has to take it off the list first.
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroySingleObject(object);
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectHighLevel(gameObject);
    }

    // T has to be the concrete texture class: its kClassID decides what is produced, and that is
    // what makes the static_cast valid. The fixture keeps ownership, so tests must not destroy the
    // result.
    template<class T>
    T* NewTexture(int32_t width, int32_t height)
    {
        T* texture = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->Allocate(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr);
        m_Objects.push_back(texture);
        return texture;
    }
    // The returned light belongs to its game object and dies with it, so the reference is good
    // only until that object is destroyed.
    Light& MakeLitObject(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_GameObjects.push_back(gameObject);
        return *static_cast<Light*>(AddComponentByClassID(*gameObject, Light::kClassID));
    }

    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};

TEST_F(LightTest, ResetValuesAndTheDerivedValuesAgree)
{
    const SharedLightData& data = m_Light.GetLightData();
    EXPECT_EQ(kLightPoint, data.m_Type);
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), data.m_Color);
    EXPECT_EQ(0xFFFFFFFFu, data.m_CullingMask.m_Bits);
    EXPECT_EQ(10.0f, data.m_Range);
    EXPECT_EQ(30.0f, data.m_SpotAngle);
    EXPECT_EQ(10.0f, data.m_CookieSize);
    EXPECT_EQ(kLightmappingRealtime, data.m_Lightmapping);
    EXPECT_EQ(-1, data.m_BakedIndex);
    EXPECT_EQ(0, data.m_Shadows.m_Type);
    EXPECT_EQ(-1, data.m_Shadows.m_Resolution);
    EXPECT_EQ(0.05f, data.m_Shadows.m_Bias);
    EXPECT_EQ(0.4f, data.m_Shadows.m_NormalBias);
    EXPECT_EQ(0.2f, data.m_Shadows.m_NearPlane);
    EXPECT_EQ(1.0f, m_Light.GetBounceIntensity());
    EXPECT_EQ(0u, m_Light.GetHaloHandle());
    EXPECT_EQ(-1, m_Light.GetFlareHandle());
    // These are copied out before the refresh because data refers to the light's record, whose
    // derived fields RefreshLightData recalculates.
    const float resetCotangent = data.spotCotangent, resetInverseCosine = data.spotInverseCosine, resetArea = data.areaRange;
    // Precalc computes what Reset stores for the reset parameters.
    m_Light.RefreshLightData();
    // Both spot values come from half the reset angle of 30 degrees: the cotangent of 15 degrees
    // is about 3.732 and 1 / cos 15 degrees is about 1.035.
    EXPECT_FLOAT_EQ(3.7320507f, m_Light.GetLightData().spotCotangent);
    EXPECT_FLOAT_EQ(1.0352762f, m_Light.GetLightData().spotInverseCosine);
    EXPECT_FLOAT_EQ(0.5f * std::sqrt(199.0f), m_Light.GetLightData().areaRange);
    EXPECT_FLOAT_EQ(resetCotangent, m_Light.GetLightData().spotCotangent);
    EXPECT_FLOAT_EQ(resetInverseCosine, m_Light.GetLightData().spotInverseCosine);
    EXPECT_FLOAT_EQ(resetArea, m_Light.GetLightData().areaRange);
}

TEST_F(LightTest, ADimAreaLightHasRangeZeroNotNaN)
{
    // The last expected value fits a root of 200 * second argument - 1, which gives 399 for 2. For
    // 0.001 the same term is 0.2 - 1 = -0.8, whose square root would be NaN, and 0.005 sits on the
    // border where the term reaches zero.
    EXPECT_EQ(0.0f, CalculateAreaLightRange(Vector2f(4.0f, 2.0f), 0.001f));
    EXPECT_EQ(0.0f, CalculateAreaLightRange(Vector2f(4.0f, 2.0f), 0.005f));
    EXPECT_FLOAT_EQ(2.0f * std::sqrt(399.0f), CalculateAreaLightRange(Vector2f(4.0f, 2.0f), 2.0f));
}

TEST_F(LightTest, IntensityIsClamped)
{
    // Intensity is held to 0 through 8: -3 rises to 0, 12 drops to 8, and 2.5 lies inside and is
    // stored unchanged.
    for (const auto& [given, stored] : std::vector<std::pair<float, float>>{{-3.0f, 0.0f}, {12.0f, 8.0f}, {2.5f, 2.5f}})
    {
        m_Light.SetIntensity(given);
        EXPECT_EQ(stored, m_Light.GetLightData().m_Intensity) << given;
    }
}

TEST_F(LightTest, RepairsInOrder)
{
    struct Case
    {
        const char* what;
        void (*set)(SharedLightData&);
        bool (*check)(const SharedLightData&);
    };
    // Each row breaks one rule, or stores a legal value that must survive, as lightmapping 1 and 2
    // do. The lambdas capture nothing, which is what lets them convert to the plain function
    // pointers in Case.
    const Case cases[] = {
        {"lightmapping 3", [](SharedLightData& d) { d.m_Lightmapping = 3; }, [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 0", [](SharedLightData& d) { d.m_Lightmapping = 0; }, [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 8", [](SharedLightData& d) { d.m_Lightmapping = 8; }, [](const SharedLightData& d) { return d.m_Lightmapping == 4; }},
        {"lightmapping 1", [](SharedLightData& d) { d.m_Lightmapping = 1; }, [](const SharedLightData& d) { return d.m_Lightmapping == 1; }},
        {"lightmapping 2", [](SharedLightData& d) { d.m_Lightmapping = 2; }, [](const SharedLightData& d) { return d.m_Lightmapping == 2; }},
        {"spot 0.5", [](SharedLightData& d) { d.m_SpotAngle = 0.5f; }, [](const SharedLightData& d) { return d.m_SpotAngle == 1.0f; }},
        {"spot 200", [](SharedLightData& d) { d.m_SpotAngle = 200.0f; }, [](const SharedLightData& d) { return d.m_SpotAngle == 179.0f; }},
        {"type 7", [](SharedLightData& d) { d.m_Type = 7; }, [](const SharedLightData& d) { return d.m_Type == 3; }},
        {"range -1", [](SharedLightData& d) { d.m_Range = -1.0f; }, [](const SharedLightData& d) { return d.m_Range == 0.0f; }},
        {"near 0.01 at range 5",
         [](SharedLightData& d) {
             // The lower bound for the near plane follows the range: one percent of 5 is 0.05, so
             // 0.01 is lifted to that.
             d.m_Range = 5.0f;
             d.m_Shadows.m_NearPlane = 0.01f;
         },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 5.0f * 0.01f; }},
        {"near 0.05 at range 50",
         [](SharedLightData& d) {
             // One percent of 50 would be 0.5, but the lower bound stops growing at 0.1, so 0.05
             // is lifted only to 0.1.
             d.m_Range = 50.0f;
             d.m_Shadows.m_NearPlane = 0.05f;
         },
         [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 0.1f; }},
        {"near 12", [](SharedLightData& d) { d.m_Shadows.m_NearPlane = 12.0f; }, [](const SharedLightData& d) { return d.m_Shadows.m_NearPlane == 10.0f; }},
        {"bias 20", [](SharedLightData& d) { d.m_Shadows.m_Bias = 20.0f; }, [](const SharedLightData& d) { return d.m_Shadows.m_Bias == 10.0f; }},
        {"strength 2", [](SharedLightData& d) { d.m_Shadows.m_Strength = 2.0f; }, [](const SharedLightData& d) { return d.m_Shadows.m_Strength == 1.0f; }},
    };
    for (const Case& c : cases)
    {
        // A new record for each row keeps one row's damage or repair from reaching the next.
        // Fields the row leaves alone hold reset values, such as the range of 10 in the near 12
        // row.
        SharedLightData data;
        data.Reset();
        c.set(data);
        data.CheckConsistency();
        EXPECT_TRUE(c.check(data)) << c.what;
    }
}

TEST_F(LightTest, CookiesMustFitTheLightType)
{
    Texture2D* wide = NewTexture<Texture2D>(256, 128);
    Cubemap* cube = NewTexture<Cubemap>(16, 16);
    struct Case
    {
        int32_t type;
        Texture* cookie;
        bool kept;
        size_t errors;
    };
    // A spot light rejects the 256 by 128 texture with an error because it is not square, while a
    // directional light accepts it. A cube map on a spot light and a flat texture on a point light
    // are dropped without a message, so a cleared cookie does not imply a log entry.
    for (const Case& c : {Case{kLightSpot, wide, false, 1}, Case{kLightDirectional, wide, true, 0}, Case{kLightSpot, cube, false, 0},
                          Case{kLightPoint, wide, false, 0}, Case{kLightPoint, cube, true, 0}})
    {
        SharedLightData data;
        data.m_Type = c.type;
        data.m_Cookie.SetInstanceID(c.cookie->GetInstanceID());
        // The capture lives for one iteration, so the message count belongs to this row alone.
        LogCapture log;
        data.CheckConsistency();
        EXPECT_EQ(c.kept, data.m_Cookie.GetInstanceID() != 0) << c.type;
        // This has to be an ASSERT: it leaves the test on a wrong count, before messages[0] could
        // be read from an empty list.
        ASSERT_EQ(c.errors, log.messages.size()) << c.type;
        if (c.errors != 0)
        {
            EXPECT_EQ("Spotlight cookies must be square (width and height must be equal)", log.messages[0]);
        }
    }
}

TEST_F(LightTest, VertexLightRecordByType)
{
    SharedLightData data;
    data.Reset();
    // The matrix only translates, so the light's forward axis stays (0, 0, 1) and the expected
    // directions can be read off directly.
    data.lightToWorld.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    data.m_Intensity = 2.0f;
    data.m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    data.m_Range = 5.0f;
    data.m_Type = kLightSpot;
    data.Precalc();
    EXPECT_EQ(Vector4f(1, 2, 3, 1), data.vertexLight.position);
    EXPECT_EQ(Vector4f(0, 0, 1, 0), data.vertexLight.spotDirection);
    EXPECT_FLOAT_EQ(1.0f, data.vertexLight.quadAtten);
    EXPECT_EQ(30.0f, data.vertexLight.spotAngle);
    // Intensity multiplies all four channels: 0.5 * 2 = 1 for the colour and 1 * 2 = 2 for alpha,
    // which is why w is 2.
    EXPECT_EQ(Vector4f(1, 1, 1, 2), data.vertexLight.color);
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 2), data.finalColor);

    data.m_Type = kLightDirectional;
    data.Precalc();
    // A directional light stores a direction with w = 0 in the position slot, so the translation
    // (1, 2, 3) no longer shows. Its spot fields get fixed values, with -1 in place of the 30
    // degrees that are still in m_SpotAngle.
    EXPECT_EQ(Vector4f(0, 0, 1, 0), data.vertexLight.position);
    EXPECT_EQ(Vector4f(1, 0, 0, 0), data.vertexLight.spotDirection);
    EXPECT_EQ(-1.0f, data.vertexLight.spotAngle);

    {
        // The braces end the linear scope before the next case. With intensity 1, the expected
        // colour is just the converted 0.5, and w stays 1.
        LinearColorSpaceScope linear;
        data.m_Intensity = 1.0f;
        data.Precalc();
        EXPECT_FLOAT_EQ(ShaderGammaToLinear(0.5f), data.vertexLight.color.x);
        EXPECT_EQ(1.0f, data.vertexLight.color.w);
    }

    // An unknown type is reported once but still copied into the vertex record. Precalc does not
    // replace it, unlike CheckConsistency, which turns type 7 into 3.
    data.m_Type = 9;
    LogCapture log;
    data.Precalc();
    ASSERT_EQ(1u, log.messages.size());
    EXPECT_EQ("Unsupported light type", log.messages[0]);
    EXPECT_EQ(9, data.vertexLight.type);
}

TEST_F(LightTest, ExtentTable)
{
    struct Case
    {
        int32_t type;
        float range;
        float angle;
        bool extent;
    };
    // A point light has extent at a range as small as 1e-7 and loses it at exactly zero. A spot
    // light needs both range and angle to be large enough, and 0.0005 is too small for either. A
    // directional light has extent even with both at zero.
    for (const Case& c : {Case{kLightPoint, 0.0f, 30.0f, false}, Case{kLightPoint, 1e-7f, 30.0f, true}, Case{kLightSpot, 0.0005f, 30.0f, false},
                          Case{kLightSpot, 1.0f, 0.0005f, false}, Case{kLightSpot, 1.0f, 1.0f, true}, Case{kLightDirectional, 0.0f, 0.0f, true}})
    {
        SharedLightData data;
        data.m_Type = c.type;
        data.m_Range = c.range;
        data.m_SpotAngle = c.angle;
        EXPECT_EQ(c.extent, LightHasExtent(data)) << c.type << " " << c.range << " " << c.angle;
    }
    SharedLightData data;
    data.m_Shadows.m_Resolution = 3;
    EXPECT_EQ(3, GetLightShadowResolution(data));
}

TEST_F(LightTest, AHeldRecordIsNeverWritten)
{
    // The cast serves the reference count; the test does not write the record's fields through
    // this pointer.
    SharedLightData* held = const_cast<SharedLightData*>(&m_Light.GetLightData());
    // With a second reference on the record, the next setter has to give the light its own copy
    // instead of changing the record in place.
    held->AddRef();
    m_Light.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_NE(held, &m_Light.GetLightData());
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), held->m_Color);
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), m_Light.GetLightData().m_Color);
    // After the split each record has one owner: the light gave up its reference to the old record
    // and holds the only one to the copy.
    EXPECT_EQ(1, m_Light.GetLightData().GetRefCount());
    EXPECT_EQ(1, held->GetRefCount());
    // This drops the last reference, so held must not be used below.
    held->Release(kMemLightData);
    // Unshared, the record is changed in place.
    const SharedLightData* before = &m_Light.GetLightData();
    m_Light.SetIntensity(2.0f);
    EXPECT_EQ(before, &m_Light.GetLightData());
}

// The values differ from the reset values pinned above, so a field that a transfer skips shows up
// as a failure. They also lie inside the repair limits, for example spot angle 44 within 1 to 179,
// so a repair on load would leave them alone.
void FillDistinct(Light& light)
{
    SharedLightData& d = light.GetWritableLightData();
    d.m_Type = kLightSpot;
    d.m_Color = ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f);
    d.m_Intensity = 1.5f;
    d.m_Range = 17.0f;
    d.m_SpotAngle = 44.0f;
    d.m_CookieSize = 6.0f;
    // The initialiser is positional: type, resolution, custom resolution, strength, bias, normal
    // bias, near plane. Reordering the members of ShadowSettings would change what these numbers
    // mean.
    d.m_Shadows = ShadowSettings{2, 1024, 512, 0.7f, 0.2f, 0.9f, 0.3f};
    // The cookie and the flare are bare instance IDs with no object created for them here, so the
    // round trip is checked on the number, not on a loaded asset.
    d.m_Cookie.SetInstanceID(1234);
    d.m_DrawHalo = true;
    d.m_BakedIndex = 5;
    d.m_RenderMode = kLightRenderModeImportant;
    d.m_CullingMask.m_Bits = 0x00F0F00Fu;
    d.m_Lightmapping = kLightmappingMixed;
    d.m_AreaSize = Vector2f(2.0f, 3.0f);
    light.SetFlareInstanceID(4321);
    light.SetBounceIntensity(2.5f);
}

// Floats are compared exactly because a transfer should carry the stored value over unchanged.
// Flare and bounce intensity are read from the light itself, as they were set there rather than
// through the record.
void ExpectDistinct(const Light& light)
{
    const SharedLightData& d = light.GetLightData();
    EXPECT_EQ(kLightSpot, d.m_Type);
    EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), d.m_Color);
    EXPECT_EQ(1.5f, d.m_Intensity);
    EXPECT_EQ(17.0f, d.m_Range);
    EXPECT_EQ(44.0f, d.m_SpotAngle);
    EXPECT_EQ(6.0f, d.m_CookieSize);
    EXPECT_EQ(2, d.m_Shadows.m_Type);
    EXPECT_EQ(1024, d.m_Shadows.m_Resolution);
    EXPECT_EQ(512, d.m_Shadows.m_CustomResolution);
    EXPECT_EQ(0.7f, d.m_Shadows.m_Strength);
    EXPECT_EQ(0.2f, d.m_Shadows.m_Bias);
    EXPECT_EQ(0.9f, d.m_Shadows.m_NormalBias);
    EXPECT_EQ(0.3f, d.m_Shadows.m_NearPlane);
    EXPECT_EQ(1234, d.m_Cookie.GetInstanceID());
    EXPECT_TRUE(d.m_DrawHalo);
    EXPECT_EQ(5, d.m_BakedIndex);
    EXPECT_EQ(kLightRenderModeImportant, d.m_RenderMode);
    EXPECT_EQ(0x00F0F00Fu, d.m_CullingMask.m_Bits);
    EXPECT_EQ(kLightmappingMixed, d.m_Lightmapping);
    EXPECT_EQ(Vector2f(2.0f, 3.0f).x, d.m_AreaSize.x);
    EXPECT_EQ(3.0f, d.m_AreaSize.y);
    EXPECT_EQ(4321, light.GetFlareInstanceID());
    EXPECT_EQ(2.5f, light.GetBounceIntensity());
}

TEST_F(LightTest, EveryTransferKindKeepsTheSixteenFields)
{
    FillDistinct(m_Light);
    // One set of bytes feeds all three readers below: the plain one, the byte-swapped one and the
    // one guided by the type tree.
    const std::vector<uint8_t> bytes = WriteObject(m_Light);
    // A reading transfer moves a held record's light to a copy first.
    SharedLightData* held = const_cast<SharedLightData*>(&m_Read.GetLightData());
    held->AddRef();
    ReadObject(m_Read, bytes);
    ExpectDistinct(m_Read);
    // The held record still has the reset type, so the read filled a copy and did not write
    // through to the other owner.
    EXPECT_EQ(kLightPoint, held->m_Type);
    held->Release(kMemLightData);

    const TypeTree tree = BuildTypeTree(m_Light);
    std::vector<uint8_t> reversed;
    // The tree supplies the size and place of each field, which is what allows the bytes to be
    // reversed value by value instead of as one block.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
    Light swapped(kMemBaseObject, kCreateObjectDefault);
    swapped.Reset();
    ReadObjectSwapped(swapped, reversed);
    ExpectDistinct(swapped);

    // Each reader gets a newly reset light, so values left by an earlier read cannot hide a field
    // this one misses.
    Light safe(kMemBaseObject, kCreateObjectDefault);
    safe.Reset();
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(safe, tree, buffer);
    ExpectDistinct(safe);
}

TEST_F(LightTest, TheTypeTreeNamesTheFieldsInOrder)
{
    const TypeTree tree = BuildTypeTree(m_Light);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    // Only the last 16 names are compared, because nodes that come before the light's own fields
    // are not under test. A field added to the light has to be reflected in both this count and
    // the list.
    const std::vector<std::string> lightFields(names.end() - 16, names.end());
    EXPECT_EQ((std::vector<std::string>{"m_Type", "m_Color", "m_Intensity", "m_Range", "m_SpotAngle", "m_CookieSize", "m_Shadows",
                                        "m_Cookie", "m_DrawHalo", "m_BakedIndex", "m_Flare", "m_RenderMode", "m_CullingMask",
                                        "m_Lightmapping", "m_AreaSize", "m_BounceIntensity"}),
              lightFields);
    EXPECT_EQ(7, tree.Root().GetNode().m_Version);
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
    {
        const std::string name = child.GetName();
        if (name == "m_Flare")
        {
            EXPECT_STREQ("PPtr<Flare>", child.GetTypeName());
        }
        if (name == "m_Cookie")
        {
            EXPECT_STREQ("PPtr<Texture>", child.GetTypeName());
        }
        if (name == "m_BakedIndex")
        {
            // Masking and comparing with the same constant demands that both bits be set; other
            // flags on the node are ignored.
            EXPECT_EQ(0x800001u, child.GetNode().m_MetaFlag & 0x800001u);
        }
    }
}

// Writes a cut-down light under a chosen version number, so that a real light can be read from
// older data. It reports the type name "Light" and stores only a few named fields, with the
// optional ones switched on by the store flags.
struct OldLight
{
    int32_t version;
    float spotAngle = 20.0f;
    float intensity = 0.5f;
    bool storeLightmapped = false;
    bool actuallyLightmapped = false;
    bool storeIndirect = false;
    static const char* GetTypeString() { return "Light"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(intensity, "m_Intensity");
        transfer.Transfer(spotAngle, "m_SpotAngle");
        if (storeLightmapped)
            transfer.Transfer(actuallyLightmapped, "m_ActuallyLightmapped");
        if (storeIndirect)
        {
            float indirect = 3.0f;
            transfer.Transfer(indirect, "m_IndirectIntensity");
        }
    }
};

TEST_F(LightTest, OlderVersionsAreConverted)
{
    {
        // Version 2 data has no cookie size, so it is derived from the spot angle: 20 * 2 = 40.
        // The stored intensity of 0.5 doubles to 1.
        OldLight old{2};
        StoreAndSafeRead(old, "Light", m_Read);
        EXPECT_EQ(40.0f, m_Read.GetLightData().m_CookieSize);
        // Version 5 data doubles the intensity.
        EXPECT_EQ(1.0f, m_Read.GetLightData().m_Intensity);
    }
    for (const bool lightmapped : {true, false})
    {
        // At version 6 the old flag turns into a baked index, -1 for true and -2 for false.
        // Intensity stays 0.5, so the doubling no longer applies at this version.
        OldLight old{6};
        old.storeLightmapped = true;
        old.actuallyLightmapped = lightmapped;
        StoreAndSafeRead(old, "Light", m_Read);
        EXPECT_EQ(lightmapped ? -1 : -2, m_Read.GetLightData().m_BakedIndex);
        EXPECT_EQ(0.5f, m_Read.GetLightData().m_Intensity);
    }
    {
        // In linear space the doubled value is also converted to gamma: 0.3 becomes 0.6 and then
        // its gamma equivalent. The second read doubles 0.5 to 1, which the conversion leaves at
        // 1, so it can be compared exactly.
        LinearColorSpaceScope linear;
        OldLight old{5};
        old.intensity = 0.3f;
        StoreAndSafeRead(old, "Light", m_Read);
        EXPECT_FLOAT_EQ(ShaderLinearToGamma(0.6f), m_Read.GetLightData().m_Intensity);
        old.intensity = 0.5f;
        StoreAndSafeRead(old, "Light", m_Read);
        EXPECT_EQ(1.0f, m_Read.GetLightData().m_Intensity);
    }
    {
        // Version 7 is the version the type tree reports as current, yet m_IndirectIntensity is
        // still read into the bounce intensity. That step therefore hangs on the field being
        // present, not on an old version.
        OldLight old{7};
        old.storeIndirect = true;
        StoreAndSafeRead(old, "Light", m_Read);
        EXPECT_EQ(3.0f, m_Read.GetBounceIntensity());
    }
}

TEST_F(LightTest, ManagerMembershipFollowsTheGameObject)
{
    LightManager& manager = *GetLightManager();
    // Counts are taken relative to this value, so the test does not depend on the manager starting
    // empty.
    const size_t before = manager.GetLightCount();
    Light& light = MakeLitObject("Lamp");
    EXPECT_TRUE(light.IsInLightManager());
    EXPECT_EQ(before + 1, manager.GetLightCount());
    // Either switch alone takes the light out of the manager: disabling the component here, or
    // deactivating its game object below. Turning the same switch back on puts it in again.
    light.SetEnabled(false);
    EXPECT_FALSE(light.IsInLightManager());
    light.SetEnabled(true);
    EXPECT_TRUE(light.IsInLightManager());
    light.GetGameObject().SetActive(false);
    EXPECT_FALSE(light.IsInLightManager());
    light.GetGameObject().SetActive(true);
    EXPECT_TRUE(light.IsInLightManager());

    // Moving an enabled light updates its matrices.
    light.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(Vector3f(4.0f, 5.0f, 6.0f), light.GetLightData().GetWorldPosition());
    EXPECT_EQ(Vector4f(4.0f, 5.0f, 6.0f, 1.0f), light.GetLightData().vertexLight.position);

    DestroyObjectHighLevel(&light.GetGameObject());
    // The lamp is the only object this test made, so the last entry is the one just destroyed.
    // Leaving it there would make TearDown destroy it twice.
    m_GameObjects.pop_back();
    EXPECT_EQ(before, manager.GetLightCount());
}

TEST_F(LightTest, ListOrderIsInsertionOrder)
{
    Light& a = MakeLitObject("A");
    Light& b = MakeLitObject("B");
    std::vector<const Light*> order;
    // The filter keeps the order check independent of other lights the manager may hold.
    GetLightManager()->ForEachLight([&](const Light& light) {
        if (&light == &a || &light == &b)
            order.push_back(&light);
    });
    EXPECT_EQ((std::vector<const Light*>{&a, &b}), order);
    // Re-adding moves a light to the tail.
    GetLightManager()->AddLight(a);
    order.clear();
    GetLightManager()->ForEachLight([&](const Light& light) {
        if (&light == &a || &light == &b)
            order.push_back(&light);
    });
    EXPECT_EQ((std::vector<const Light*>{&b, &a}), order);
}

// The binding's table, read and write rules, tested on the handler itself.
class LightBindingTest : public LightTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first to reset the two plain lights; the animated light is a
        // separate one on its own game object.
        LightTest::SetUp();
        m_Target = &MakeLitObject("Animated");
    }

    LightPropertyBinding m_Binding;
    Light* m_Target = nullptr;

    // Turns a property path into a curve bound to m_Target. It uses EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value, so after a failure the caller
    // still gets the curve back.
    BoundCurve Bind(const char* path)
    {
        GenericBinding binding;
        EXPECT_TRUE(m_Binding.GenerateBinding(core::string(path), false, binding)) << path;
        BoundCurve bound;
        EXPECT_NE(kUnboundValue, m_Binding.BindValue(*m_Target, binding, bound)) << path;
        return bound;
    }
};

TEST_F(LightBindingTest, HashesAreTheCRCOfThePaths)
{
    // The 9 is the length of "m_Color.r" without its terminator, so the hash covers the characters
    // alone.
    EXPECT_EQ(ComputeCRC32("m_Color.r", 9), m_Binding.GetPropertyHash(0));
    GenericBinding binding;
    EXPECT_TRUE(m_Binding.GenerateBinding(core::string("m_Color.r"), false, binding));
    EXPECT_EQ(m_Binding.GetPropertyHash(0), binding.attribute);
    // Paths are case sensitive. The same binding held a valid hash a moment ago, so the failed
    // call must leave it in a state that BindValue then refuses.
    EXPECT_FALSE(m_Binding.GenerateBinding(core::string("m_color.r"), false, binding));
    BoundCurve bound;
    EXPECT_EQ(kUnboundValue, m_Binding.BindValue(*m_Target, binding, bound));
    EXPECT_TRUE(m_Binding.GenerateBinding(core::string("m_DrawHalo"), false, binding));
    EXPECT_EQ(kBoundValueBool, m_Binding.BindValue(*m_Target, binding, bound));
    // A float or bool property cannot be driven by an object reference curve, so this flag alone
    // turns a binding that just worked into an unbound one.
    binding.isPPtrCurve = 1;
    EXPECT_EQ(kUnboundValue, m_Binding.BindValue(*m_Target, binding, bound));
}

TEST_F(LightBindingTest, WritesGoThroughTheLightsRules)
{
    struct Case
    {
        const char* path;
        float written;
        float read;
    };
    // Range, intensity, spot angle and cookie size are limited on write. Shadow bias 20 and
    // strength 3 are kept as written, although CheckConsistency would cut them to 10 and 1. For
    // the halo flag a nonzero float such as 0.3 counts as true and reads back as 1.
    for (const Case& c : {Case{"m_Range", -2.0f, 0.0f}, Case{"m_Intensity", 10.0f, 8.0f}, Case{"m_SpotAngle", 0.0f, 1.0f},
                          Case{"m_Shadows.m_Bias", 20.0f, 20.0f}, Case{"m_DrawHalo", 0.3f, 1.0f}, Case{"m_Color.g", 0.25f, 0.25f},
                          Case{"m_CookieSize", -1.0f, 0.0f}, Case{"m_Shadows.m_Strength", 3.0f, 3.0f}})
    {
        const BoundCurve bound = Bind(c.path);
        m_Binding.SetFloatValue(bound, c.written);
        EXPECT_EQ(c.read, m_Binding.GetFloatValue(bound)) << c.path;
    }
    // An area light reads its derived range but stores the written one.
    m_Target->GetWritableLightData().m_Type = kLightArea;
    // The type was written straight into the record, past any setter, so the derived values have
    // to be recalculated by hand.
    m_Target->RefreshLightData();
    const BoundCurve range = Bind("m_Range");
    m_Binding.SetFloatValue(range, 4.0f);
    EXPECT_EQ(4.0f, m_Target->GetLightData().m_Range);
    EXPECT_EQ(m_Target->GetLightData().areaRange, m_Binding.GetFloatValue(range));
}

TEST_F(LightBindingTest, RegisteredThroughTheAnimationModuleOnly)
{
    // The module pointer is shared by the whole program, so it is saved here and put back at the
    // end.
    IAnimation* previous = GetKinetraAnimationModule();
    SetKinetraAnimationModule(nullptr);
    // Dropping any earlier registration first makes the null check below meaningful: without a
    // module, Register must leave no binding behind.
    LightPropertyBinding::Unregister();
    LightPropertyBinding::Register();
    EXPECT_EQ(nullptr, LightPropertyBinding::Get());

    RecordingAnimationModule animation;
    SetKinetraAnimationModule(&animation);
    LightPropertyBinding::Register();
    ASSERT_NE(nullptr, LightPropertyBinding::Get());
    ASSERT_EQ(1u, animation.registered.size());
    EXPECT_EQ(std::make_pair(108, 25), animation.registered[0]);
    EXPECT_EQ(LightPropertyBinding::Get(), animation.current);
    // Unregistering has to clear both sides, the binding's own pointer and the one the module
    // holds. It happens while the recording module is still installed, so that module sees the
    // call.
    LightPropertyBinding::Unregister();
    EXPECT_EQ(nullptr, LightPropertyBinding::Get());
    EXPECT_EQ(nullptr, animation.current);
    // The recording module is a local, so the shared pointer must be moved off it before the test
    // returns. Registering again then restores the binding for later tests if there was a module
    // before.
    SetKinetraAnimationModule(previous);
    LightPropertyBinding::Register();
}
}

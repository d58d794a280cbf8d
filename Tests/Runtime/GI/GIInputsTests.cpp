// What realtime GI takes from the scene: which lights take part, their fingerprints, colours,
// directions and the kit records they become (queued or handed over at once), the light diff of a
// frame; the environment and material fingerprints, the ambient getters, the environment hash's
// gating, the environment sent when it changes and the cube filled by ambient mode; the face
// conversion's formulas.
#include "Tests/Runtime/GI/GITestSupport.h"

#include <cmath>
#include <memory>

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include "Runtime/GI/GILights.h"
#include "Runtime/GI/HLRTManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Transform/Transform.h"

namespace gitest
{
namespace
{
constexpr float kPi = 3.14159265358979f;

// Installed through SetShaderColorSpaceQuery to answer for the active colour space. While it is in
// place the conversion and hash cases expect linear-space results, and with nullptr instead the
// gamma-space ones.
int32_t LinearSpace()
{
    return 1;
}

// Gives each case its own settings in the context, an EnlightenRuntimeManager on top of them, and
// lists of what the case creates. Helpers hand out references to lights and materials that stay
// valid until TearDown, so a case never destroys them itself.
class GIInputsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The settings come first: the two raw pointers below point into them, and the manager is
        // made while the context already holds this case's settings.
        m_Settings.emplace();
        m_Lightmaps = &m_Settings->lightmaps;
        m_Render = &m_Settings->render;
        m_Manager = std::make_unique<EnlightenRuntimeManager>();
        m_Manager->SetProcessorCount(4);
    }
    void TearDown() override
    {
        // The manager goes before the objects, so it is already gone when the lights it has listed
        // by instance ID are destroyed.
        m_Manager.reset();
        // A case that installs LinearSpace and then leaves early on a failed assertion would
        // otherwise pass linear space on to the next case.
        SetShaderColorSpaceQuery(nullptr);
        // Game objects take their components with them, so the lights need no list of their own;
        // the materials belong to no game object and are destroyed singly below.
        for (GameObject* object : m_Objects)
            DestroyObjectHighLevel(object);
        for (Object* object : m_Assets)
            DestroySingleObject(object);
        // Last, so that the context still holds this case's settings while the manager and the
        // objects are taken down. m_Lightmaps and m_Render dangle from here until the next SetUp.
        m_Settings.reset();
    }

    // Makes a light on a game object of its own, which m_Objects keeps for TearDown and for the
    // filter in CollectOurs. The range of 7 and the 90 degree cone are relied on later: the record
    // case expects a radius of 7 and an outer angle of pi / 2.
    Light& NewLight(int32_t type, const ColorRGBAf& color = ColorRGBAf(1, 1, 1, 1), float intensity = 1.0f)
    {
        GameObject* object = CreateGameObject("GI light");
        m_Objects.push_back(object);
        Light& light = *static_cast<Light*>(AddComponentByClassID(*object, Light::kClassID));
        SharedLightData& data = light.GetWritableLightData();
        data.m_Type = type;
        data.m_Range = 7.0f;
        data.m_SpotAngle = 90.0f;
        // Type, range and angle were written straight into the shared data and not through
        // setters, hence the explicit refresh; a case that changes the range later does the same.
        light.RefreshLightData();
        light.SetColor(color);
        light.SetIntensity(intensity);
        return light;
    }
    static Transform& TransformOf(Light& light) { return *light.GetGameObject().GetTransform<Transform>(); }
    // Ours among the collected lights, in order.
    std::vector<const Light*> CollectOurs(int32_t mask)
    {
        dynamic_array<Light*> lights(kMemTempAlloc);
        CollectGILights(lights, mask);
        std::vector<const Light*> ours;
        // The outer loop runs over the collected lights, so the result keeps the order of
        // CollectGILights and not that of creation. Lights that the case did not make match no
        // entry of m_Objects and drop out.
        for (Light* light : lights)
            for (GameObject* object : m_Objects)
                if (&light->GetGameObject() == object)
                    ours.push_back(light);
        return ours;
    }
    Material& NewMaterial()
    {
        // No shader is needed, since the hash cases only fill in saved properties, flags and
        // keywords.
        Material* material = Material::NewForShader(nullptr, 0);
        m_Assets.push_back(material);
        return *material;
    }
    // The caller owns the kit and must call Release on it. The flag decides whether lights go
    // through a worker's queue or are handed over within the call.
    static HLRTManager* NewKit(bool threaded)
    {
        Enlighten::UpdateManagerProperties properties;
        properties.threaded = threaded;
        return HLRTManager::Create(properties);
    }
    // An update manager to send to, and the environment to be sent again at the next update.
    void ArmEnvironment()
    {
        m_Manager->RecreateUpdateManager();
        m_Manager->SyncSystems("");
        // All ones stands for "nothing sent yet". The zero hash could not do so, because it is a
        // real state, an environment without ambient light, and its first sending would look
        // unchanged. A failure here ends only this helper, not the case that called it.
        ASSERT_EQ(Hash128(~0ull, ~0ull), m_Manager->GetSentEnvironmentHash());
    }
    // The texel's r, g, b of face f.
    const float* EnvironmentTexel(int32_t face, int32_t texel) const
    {
        // The edge length of a face. The buffer holds faces one after the other with four floats
        // per texel, so face 2, texel 63 starts at float (2 * 64 + 63) * 4 = 764 of 1536; alpha
        // follows at index 3.
        const int32_t r = 8;
        return m_Manager->GetEnvironmentBuffer() + (size_t(face) * r * r + size_t(texel)) * 4;
    }

    // Both pointers are borrowed from m_Settings and valid only while it holds a value.
    LightmapSettings* m_Lightmaps = nullptr;
    RenderSettings* m_Render = nullptr;
    // Held as an optional so that SetUp and TearDown decide when the settings enter and leave the
    // context, rather than the fixture's constructor and the order of its members.
    std::optional<gitest::SettingsInContext> m_Settings;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
};

TEST_F(GIInputsTest, OnlyEnabledActiveLightsOfTheMaskAreCollected)
{
    // Left at the lightmapping value a new light has, which mask 4 selects. The lights below each
    // differ from it in one respect that should keep them out.
    Light& realtime = NewLight(kLightPoint);
    Light& disabled = NewLight(kLightPoint);
    disabled.SetEnabled(false);
    Light& inactive = NewLight(kLightPoint);
    inactive.GetGameObject().SetActive(false);
    Light& baked = NewLight(kLightPoint);
    // The mask is tested as bits against this value: 4 misses a light with 2, while 6 = 4 | 2
    // takes both kinds.
    baked.GetWritableLightData().m_Lightmapping = 2;
    Light& area = NewLight(kLightArea);
    // Claims the realtime value 4 on purpose: mask 4 must still leave the area light out, and only
    // mask 6 brings it in.
    area.GetWritableLightData().m_Lightmapping = 4;
    Light& stored = NewLight(kLightSpot);
    // A persistent light is an asset rather than part of the scene, so no mask returns it, though
    // it is enabled and active.
    Object::SetIsPersistent(stored, true);
    EXPECT_EQ((std::vector<const Light*>{&realtime}), CollectOurs(4));
    // An area light counts as baked (2) whatever it says.
    EXPECT_EQ((std::vector<const Light*>{&realtime, &baked, &area}), CollectOurs(6));
    EXPECT_TRUE(CollectOurs(0).empty());
    // Appended to what the array holds, the number appended returned.
    dynamic_array<Light*> out(kMemTempAlloc);
    // A marker at the front: it shows that the call appends without clearing the array, and it
    // accounts for the 1 added to the count below.
    out.push_back(nullptr);
    const int32_t appended = CollectGILights(out, 4);
    EXPECT_EQ(size_t(appended) + 1, out.size());
    EXPECT_EQ(nullptr, out[0]);
    // Made an ordinary scene object again before TearDown destroys it with its game object.
    Object::SetIsPersistent(stored, false);
    // The area light is never sent.
    GILightRecord record;
    EXPECT_FALSE(MakeGILightRecord(Hash128(1, 1), area, nullptr, record));
    // A refused light leaves -1 in the record, which matches none of the kit types 0, 1 and 2 that
    // the record case finds in the headers.
    EXPECT_EQ(-1, record.type);
}

TEST_F(GIInputsTest, ALightsHashFollowsWhatTheKitUses)
{
    Light& sun = NewLight(kLightDirectional);
    const Hash128 start = CalculateLightHash(sun);
    // A directional light shines the same from everywhere, so moving it must not cause a resend;
    // only its rotation counts.
    TransformOf(sun).SetPosition(Vector3f(5.0f, -3.0f, 2.0f));
    EXPECT_EQ(start, CalculateLightHash(sun)) << "a directional light moved";
    TransformOf(sun).SetRotation(EulerToQuaternion(Vector3f(0.5f, 0.0f, 0.0f)));
    EXPECT_NE(start, CalculateLightHash(sun)) << "a directional light turned";

    Light& lamp = NewLight(kLightPoint);
    TransformOf(lamp).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    const Hash128 placed = CalculateLightHash(lamp);
    // Below a thousandth the quantised matrix does not change.
    TransformOf(lamp).SetPosition(Vector3f(1.0002f, 2.0f, 3.0f));
    // In thousandths the x of 1.0 is 1000 and that of 1.0002 is 1000.2, which fall on the same
    // step. Jitter this small therefore does not take the light out of the kit and put it back.
    EXPECT_EQ(placed, CalculateLightHash(lamp));
    TransformOf(lamp).SetPosition(Vector3f(1.5f, 2.0f, 3.0f));
    const Hash128 moved = CalculateLightHash(lamp);
    EXPECT_NE(placed, moved);
    struct Change
    {
        const char* what;
        void (*apply)(Light&);
    };
    // Each entry alters one input of the kit's light. Bounce has to be among them, or a comparison
    // by hash would miss a lamp that stops bouncing or starts again.
    for (const Change& change : {Change{"colour", [](Light& l) { l.SetColor(ColorRGBAf(1, 0, 0, 1)); }},
                                 Change{"intensity", [](Light& l) { l.SetIntensity(3.0f); }},
                                 Change{"bounce", [](Light& l) { l.SetBounceIntensity(0.0f); }},
                                 Change{"range", [](Light& l) {
                                            l.GetWritableLightData().m_Range = 2.0f;
                                            l.RefreshLightData();
                                        }}})
    {
        // Taken anew each time, because the changes pile up on the same lamp: every one is
        // compared with the state just before it, not with the start.
        const Hash128 before = CalculateLightHash(lamp);
        change.apply(lamp);
        EXPECT_NE(before, CalculateLightHash(lamp)) << change.what;
    }
}

TEST_F(GIInputsTest, TheGIColourIsScaledThenMadeLinear)
{
    struct Case
    {
        ColorRGBAf color;
        float intensity, bounce;
        ColorRGBAf expected;
    };
    // Colour x intensity x bounce comes first, then the curve: 1 x 2 x 1 = 2 gives 2^2.2 = 4.5948,
    // as values above 1 use a plain power; 0.5 gives 0.2140 on the sRGB curve; 0.02 lies on its
    // straight part and is divided by 12.92. Alpha is scaled but not converted, so the first case
    // keeps 2.
    for (const Case& c : {Case{ColorRGBAf(1, 1, 1, 1), 2.0f, 1.0f, ColorRGBAf(4.5947938f, 4.5947938f, 4.5947938f, 2.0f)},
                          Case{ColorRGBAf(1, 0.5f, 0, 1), 1.0f, 1.0f, ColorRGBAf(1.0f, 0.2140411f, 0.0f, 1.0f)},
                          Case{ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), 1.0f, 2.0f, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f)},
                          Case{ColorRGBAf(0.02f, 0, 0, 1), 1.0f, 1.0f, ColorRGBAf(0.02f / 12.92f, 0, 0, 1)}})
    {
        Light& light = NewLight(kLightPoint, c.color, c.intensity);
        light.SetBounceIntensity(c.bounce);
        const ColorRGBAf got = GetGILightColor(light);
        EXPECT_NEAR(c.expected.r, got.r, 1e-4f);
        EXPECT_NEAR(c.expected.g, got.g, 1e-4f);
        EXPECT_NEAR(c.expected.b, got.b, 1e-4f);
        EXPECT_NEAR(c.expected.a, got.a, 1e-6f);
    }
    // Exactly 1 after scaling stays exactly 1.
    EXPECT_EQ(1.0f, GetGILightColor(NewLight(kLightPoint, ColorRGBAf(0.5f, 1, 1, 1), 2.0f)).r);
}

TEST_F(GIInputsTest, DirectionsAndSpotAngles)
{
    Light& spot = NewLight(kLightSpot);
    // An unrotated light looks along +z. The w of 0 marks a direction, where a position carries 1.
    EXPECT_EQ(Vector4f(0, 0, 1, 0), GetGILightDirection(spot));
    // Turned a quarter round x: forward points down.
    TransformOf(spot).SetRotation(EulerToQuaternion(Vector3f(kPi / 2.0f, 0.0f, 0.0f)));
    const Vector4f down = GetGILightDirection(spot);
    EXPECT_NEAR(0.0f, down.x, 1e-5f);
    EXPECT_NEAR(-1.0f, down.y, 1e-5f);
    EXPECT_NEAR(0.0f, down.z, 1e-5f);
    EXPECT_EQ(0.0f, down.w);
    Light& point = NewLight(kLightPoint);
    TransformOf(point).SetRotation(EulerToQuaternion(Vector3f(1.0f, 0.0f, 0.0f)));
    // A point light has no direction: it gives the zero vector even when its transform is turned.
    EXPECT_EQ(Vector4f(0, 0, 0, 0), GetGILightDirection(point));

    struct Case
    {
        float degrees, outer, inner;
    };
    // The angle is the full cone in degrees and the inner one is 2 * atan(0.71875 * tan(outer /
    // 2)). For 90 degrees tan(45) is 1, so the result is 2 * atan(0.71875) = 1.2464. The scaling
    // applies to the tangent, not to the angle, and 0 degrees gives 0 for both.
    for (const Case& c : {Case{90.0f, kPi / 2.0f, 1.2464f}, Case{0.0f, 0.0f, 0.0f}, Case{60.0f, kPi / 3.0f, 2.0f * std::atan(0.71875f * std::tan(kPi / 6.0f))}})
    {
        float outer = 0.0f, inner = 0.0f;
        GetGISpotAngles(c.degrees, outer, inner);
        EXPECT_NEAR(c.outer, outer, 1e-5f) << c.degrees;
        EXPECT_NEAR(c.inner, inner, 1e-4f) << c.degrees;
    }
}

TEST_F(GIInputsTest, TheRecordsOfEachKind)
{
    const Hash128 id(0x11, 0x22);
    // Left empty, as only its address is compared below.
    Enlighten::LightFalloffTable table{};
    // The one record is refilled for every kind, so d, p and s must be read before the next call
    // to MakeGILightRecord.
    GILightRecord record;

    Light& sun = NewLight(kLightDirectional);
    TransformOf(sun).SetPosition(Vector3f(3, 4, 5));
    ASSERT_TRUE(MakeGILightRecord(id, sun, &table, record));
    EXPECT_EQ(Enlighten::kDirectionalLightType, record.type);
    const Enlighten::DirectionalLight& d = record.directional;
    // The kit's numbering as the three headers show it: 2 for directional, 1 for point, 0 for
    // spot.
    EXPECT_EQ(2, d.header.type);
    EXPECT_EQ(1, d.header.flagA);
    EXPECT_EQ(1, d.header.flagB);
    EXPECT_EQ(0, d.header.trailing0);
    EXPECT_EQ(1, d.header.trailing1);
    // Here -1, while the point and spot records, which do have a radius, hold 0 in the same field.
    EXPECT_EQ(-1, d.beforeRadius);
    EXPECT_EQ(1.0f, d.direction[2]);
    EXPECT_EQ(1.0f, d.colour[0]);
    // The two 64-bit halves of the identifier go over in the same order.
    EXPECT_EQ(Geo::GeoGuid({0x11, 0x22}), d.id);

    Light& lamp = NewLight(kLightPoint);
    TransformOf(lamp).SetPosition(Vector3f(3, 4, 5));
    ASSERT_TRUE(MakeGILightRecord(id, lamp, &table, record));
    const Enlighten::PointLight& p = record.point;
    EXPECT_EQ(1, p.header.type);
    EXPECT_EQ(0, p.header.flagA);
    EXPECT_EQ(1, p.header.flagB);
    EXPECT_EQ(0, p.beforeRadius);
    EXPECT_EQ(7.0f, p.radius);
    // The record points at the caller's table and does not copy it, so the table has to outlive
    // every record that names it.
    EXPECT_EQ(&table, p.falloff);
    EXPECT_EQ(3.0f, p.position[0]);
    EXPECT_EQ(5.0f, p.position[2]);
    EXPECT_EQ(1.0f, p.position[3]);

    Light& spot = NewLight(kLightSpot);
    ASSERT_TRUE(MakeGILightRecord(id, spot, &table, record));
    const Enlighten::Spotlight& s = record.spot;
    EXPECT_EQ(0, s.header.type);
    EXPECT_EQ(0, s.beforeRadius);
    EXPECT_EQ(7.0f, s.radius);
    EXPECT_NEAR(kPi / 2.0f, s.outerAngle, 1e-5f);
    EXPECT_NEAR(1.2464f, s.innerAngle, 1e-4f);
    EXPECT_EQ(1.0f, s.direction[2]);

    // No bounce: never sent, whatever the intensity.
    spot.SetIntensity(8.0f);
    // The intensity of 8 cannot make up for this: the factors are multiplied, and 8 x 0 is 0.
    spot.SetBounceIntensity(0.0f);
    EXPECT_FALSE(MakeGILightRecord(id, spot, &table, record));
    // The commands as the kit's ring holds them.
    EXPECT_EQ(144u, sizeof(Enlighten::UpdateLightCommandGeneric<Enlighten::Spotlight>));
    EXPECT_EQ(112u, sizeof(Enlighten::UpdateLightCommandGeneric<Enlighten::PointLight>));
    EXPECT_EQ(112u, sizeof(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>));
}

TEST_F(GIInputsTest, LightsAreQueuedForTheKitsThreadOrHandedOverAtOnce)
{
    Light& lamp = NewLight(kLightPoint);
    // Without a kit there is nobody to hand the light to, which is reported as false.
    EXPECT_FALSE(UpdateGILight(Hash128(1, 2), lamp, nullptr, nullptr));
    for (bool threaded : {false, true})
    {
        HLRTManager* kit = NewKit(threaded);
        ASSERT_NE(nullptr, kit);
        EXPECT_EQ(threaded, kit->IsThreaded());
        EXPECT_TRUE(UpdateGILight(Hash128(1, 2), lamp, kit, nullptr));
        // With a thread the light may still be waiting in the queue here, so the count is checked
        // before the flush only for the kit that takes lights at once.
        if (!threaded)
        {
            EXPECT_EQ(1u, kit->GetLightCount());
        }
        // Waits until queued commands have been carried out; for the threaded kit the count is
        // only dependable after this.
        kit->FlushCommands();
        EXPECT_EQ(1u, kit->GetLightCount()) << threaded;
        // The same identifier replaces the light.
        EXPECT_TRUE(UpdateGILight(Hash128(1, 2), lamp, kit, nullptr));
        kit->FlushCommands();
        EXPECT_EQ(1u, kit->GetLightCount()) << threaded;
        kit->Release();
    }
}

TEST_F(GIInputsTest, AFrameSendsOnlyTheLightsThatChanged)
{
    m_Manager->RecreateUpdateManager();
    // The reference belongs to the manager and holds until the update manager is recreated, which
    // this case does not do again.
    HLRTManager& kit = *m_Manager->GetUpdateManager();
    Light& lamp = NewLight(kLightPoint);
    m_Manager->SyncLights();
    // SyncLights may only queue its changes, so each reading of the kit's count in this case
    // follows a flush. The manager's own list can be read straight away.
    kit.FlushCommands();
    ASSERT_EQ(1u, m_Manager->GetLights().Size());
    EXPECT_EQ(1u, kit.GetLightCount());
    // Copied by value, since the following syncs rewrite the list.
    const Hash128 first = m_Manager->GetLights()[0].key;
    EXPECT_EQ(uint32_t(lamp.GetInstanceID()), m_Manager->GetLights()[0].instanceID);
    // Unchanged: nothing.
    m_Manager->SyncLights();
    EXPECT_EQ(first, m_Manager->GetLights()[0].key);
    // A new colour: one removal and one addition in the same frame.
    lamp.SetColor(ColorRGBAf(0, 1, 0, 1));
    m_Manager->SyncLights();
    kit.FlushCommands();
    ASSERT_EQ(1u, m_Manager->GetLights().Size());
    EXPECT_NE(first, m_Manager->GetLights()[0].key);
    // Still 1 and not 2: the key changed with the colour, so the entry under the old key had to be
    // removed from the kit as the new one was added.
    EXPECT_EQ(1u, kit.GetLightCount());
    // No bounce: out of the kit (it stays listed, so raising it later sends it).
    lamp.SetBounceIntensity(0.0f);
    m_Manager->SyncLights();
    kit.FlushCommands();
    EXPECT_EQ(1u, m_Manager->GetLights().Size());
    EXPECT_EQ(0u, kit.GetLightCount());
    lamp.SetBounceIntensity(1.0f);
    m_Manager->SyncLights();
    kit.FlushCommands();
    EXPECT_EQ(1u, kit.GetLightCount());
    // Realtime lightmaps off: nothing takes part.
    m_Lightmaps->GetGISettings().m_EnableRealtimeLightmaps = false;
    m_Manager->SyncLights();
    kit.FlushCommands();
    // The list empties as well here, unlike with a bounce of 0, where the light stays listed and
    // only the kit drops it.
    EXPECT_EQ(0u, m_Manager->GetLights().Size());
    EXPECT_EQ(0u, kit.GetLightCount());
}

TEST_F(GIInputsTest, TheEnvironmentHash)
{
    // Mode 3 is the flat ambient, 1 the gradient and 0 the skybox, as the steps below use them.
    m_Render->SetAmbientMode(3);
    m_Render->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    m_Render->SetAmbientIntensity(1.0f);
    // Black flat ambient still hashes its intensity and the constant.
    const Hash128 black = CalculateEnvironmentHash();
    EXPECT_TRUE(black.IsValid());
    // No intensity, or a negative one, means no ambient light, which is expressed by the invalid
    // zero hash rather than by a hash of black.
    m_Render->SetAmbientIntensity(0.0f);
    EXPECT_FALSE(CalculateEnvironmentHash().IsValid());
    m_Render->SetAmbientIntensity(-1.0f);
    EXPECT_FALSE(CalculateEnvironmentHash().IsValid());
    m_Render->SetAmbientIntensity(1.0f);
    m_Render->SetAmbientLight(ColorRGBAf(0.5f, 0.5f, 0.5f, 1));
    const Hash128 grey = CalculateEnvironmentHash();
    EXPECT_NE(black, grey);
    SetShaderColorSpaceQuery(&LinearSpace);
    EXPECT_NE(grey, CalculateEnvironmentHash()) << "the colour space counts";
    SetShaderColorSpaceQuery(nullptr);
    m_Render->SetAmbientMode(1);
    const Hash128 gradient = CalculateEnvironmentHash();
    EXPECT_NE(grey, gradient);
    // The ground colour takes part in the gradient's hash. It stays blue from here on, yet the
    // fallback below still equals the flat grey, so flat ambient ignores it.
    m_Render->SetAmbientGroundColor(ColorRGBAf(0, 0, 1, 1));
    EXPECT_NE(gradient, CalculateEnvironmentHash());
    // Skybox mode without a skybox material falls back to the sky colour.
    m_Render->SetAmbientMode(0);
    // Equal to the flat hash and not merely valid: going from flat to a skybox mode without a
    // material is no change at all. The colour space must be back at its default for this to hold.
    EXPECT_EQ(grey, CalculateEnvironmentHash());
    m_Render->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(black, CalculateEnvironmentHash());

    // Only when the environment feeds realtime GI.
    GISettings& gi = m_Lightmaps->GetGISettings();
    EXPECT_EQ(black, m_Manager->GetEnvironmentHash());
    gi.m_EnvironmentLightingMode = 1;
    EXPECT_FALSE(m_Manager->GetEnvironmentHash().IsValid());
    // Mode 1 alone withdraws the environment from realtime GI. With baked lightmaps off it feeds
    // realtime GI after all, so the same hash as before returns.
    gi.m_EnableBakedLightmaps = false;
    EXPECT_EQ(black, m_Manager->GetEnvironmentHash());
    gi.m_EnableRealtimeLightmaps = false;
    EXPECT_FALSE(m_Manager->GetEnvironmentHash().IsValid());
}

TEST_F(GIInputsTest, AMaterialsHashIgnoresOrderAndTextureReferences)
{
    EXPECT_FALSE(CalculateMaterialHash(nullptr).IsValid());
    // Properties are keyed by the integer that each name resolves to, so both materials must use
    // the same identifiers.
    const int32_t tint = ShaderPropertyName::Find("_Tint"), gloss = ShaderPropertyName::Find("_Gloss"),
                  main = ShaderPropertyName::Find("_MainTex");
    Material& a = NewMaterial();
    a.GetSavedProperties().floats[gloss] = 0.5f;
    a.GetSavedProperties().colors[tint] = MaterialColor{1, 0, 0, 1};
    a.GetSavedProperties().texEnvs[main].texture.SetInstanceID(11);
    Material& b = NewMaterial();
    // Filled in the opposite order to the first material and with another texture reference, 12
    // instead of 11; neither may show in the hash.
    b.GetSavedProperties().texEnvs[main].texture.SetInstanceID(12);
    b.GetSavedProperties().colors[tint] = MaterialColor{1, 0, 0, 1};
    b.GetSavedProperties().floats[gloss] = 0.5f;
    const Hash128 hash = CalculateMaterialHash(&a);
    EXPECT_TRUE(hash.IsValid());
    EXPECT_EQ(hash, CalculateMaterialHash(&b));
    b.GetSavedProperties().texEnvs[main].scale = MaterialVector2{2.0f, 1.0f};
    EXPECT_NE(hash, CalculateMaterialHash(&b));
    // Each difference is undone before the next one is made, so that every inequality has a single
    // cause.
    b.GetSavedProperties().texEnvs[main].scale = MaterialVector2{1.0f, 1.0f};
    b.GetSavedProperties().floats[gloss] = 0.25f;
    EXPECT_NE(hash, CalculateMaterialHash(&b));
    b.GetSavedProperties().floats[gloss] = 0.5f;
    b.SetLightmapFlags(2);
    EXPECT_NE(hash, CalculateMaterialHash(&b));
    b.SetLightmapFlags(a.GetLightmapFlags());
    b.SetShaderKeywordsText("_EMISSION");
    EXPECT_NE(hash, CalculateMaterialHash(&b));
}

TEST_F(GIInputsTest, TheAmbientGetters)
{
    m_Render->SetAmbientLight(ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f));
    m_Render->SetAmbientEquatorColor(ColorRGBAf(0.25f, 0.25f, 0.25f, 1.0f));
    m_Render->SetAmbientGroundColor(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    m_Render->SetAmbientIntensity(2.0f);
    // Alpha is scaled like the colour: 0.5 x 2 = 1. The results are still in gamma space.
    EXPECT_EQ(ColorRGBAf(1.0f, 2.0f, 0.0f, 1.0f), GetAmbientSkyColorScaled(*m_Render));
    EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 2.0f), GetAmbientEquatorColorScaled(*m_Render));
    EXPECT_EQ(ColorRGBAf(0.0f, 0.0f, 2.0f, 2.0f), GetAmbientGroundColorScaled(*m_Render));
    const ColorRGBAf sky = GetLinearAmbientSkyColor(*m_Render);
    EXPECT_EQ(1.0f, sky.r);
    // The scaling comes before the conversion: 1 x 2 = 2, and 2^2.2 = 4.5948. Converting first
    // would give 1 x 2 = 2.
    EXPECT_NEAR(4.5947938f, sky.g, 1e-4f);
    EXPECT_EQ(1.0f, sky.a) << "alpha is not converted";
    EXPECT_NEAR(0.2140411f, GetLinearAmbientEquatorColor(*m_Render).r, 1e-5f);
    EXPECT_NEAR(4.5947938f, GetLinearAmbientGroundColor(*m_Render).b, 1e-4f);
}

TEST_F(GIInputsTest, TheEnvironmentIsSentWhenItsHashChanges)
{
    ArmEnvironment();
    // No ambient light: the zero hash, the changed notice without values.
    m_Render->SetAmbientIntensity(0.0f);
    m_Manager->UpdateEnvironment();
    EXPECT_FALSE(m_Manager->GetSentEnvironmentHash().IsValid());
    EXPECT_EQ(nullptr, m_Manager->GetEnvironmentBuffer());

    // A gradient: 96 x 8 x 8 bytes, each face flat.
    m_Render->SetAmbientIntensity(1.0f);
    m_Render->SetAmbientMode(1);
    m_Render->SetAmbientLight(ColorRGBAf(1, 0, 0, 1));
    m_Render->SetAmbientEquatorColor(ColorRGBAf(0, 1, 0, 1));
    m_Render->SetAmbientGroundColor(ColorRGBAf(0, 0, 1, 1));
    m_Manager->UpdateEnvironment();
    EXPECT_EQ(CalculateEnvironmentHash(), m_Manager->GetSentEnvironmentHash());
    ASSERT_NE(nullptr, m_Manager->GetEnvironmentBuffer());
    EXPECT_EQ(6144, m_Manager->GetEnvironmentBufferSize());
    struct Face
    {
        int32_t face;
        float r, g, b;
    };
    // Face 2 looks up and takes the sky colour, face 3 looks down and takes the ground colour, and
    // the four sides take the equator's. Texels 0 and 63 are opposite corners of a face, which
    // would differ if a gradient ran across it.
    for (const Face& f : {Face{0, 0, 1, 0}, Face{1, 0, 1, 0}, Face{2, 1, 0, 0}, Face{3, 0, 0, 1}, Face{4, 0, 1, 0}, Face{5, 0, 1, 0}})
        for (int32_t texel : {0, 63})
        {
            const float* t = EnvironmentTexel(f.face, texel);
            EXPECT_EQ(f.r, t[0]) << f.face;
            EXPECT_EQ(f.g, t[1]) << f.face;
            EXPECT_EQ(f.b, t[2]) << f.face;
            EXPECT_EQ(1.0f, t[3]) << f.face;
        }
    // Kept to show below that later updates reuse this allocation.
    const float* buffer = m_Manager->GetEnvironmentBuffer();
    // Unchanged: nothing is rendered again.
    m_Manager->UpdateEnvironment();
    EXPECT_EQ(buffer, m_Manager->GetEnvironmentBuffer());

    // Flat: the sky colour x intensity in linear space, alpha x intensity.
    m_Render->SetAmbientMode(3);
    m_Render->SetAmbientLight(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    m_Manager->UpdateEnvironment();
    EXPECT_EQ(buffer, m_Manager->GetEnvironmentBuffer()) << "the buffer of the same size is reused";
    EXPECT_NEAR(0.2140411f, EnvironmentTexel(5, 10)[0], 1e-5f);
    EXPECT_EQ(0.5f, EnvironmentTexel(5, 10)[3]);

    // A skybox mode without a skybox: the changed notice, the hash kept all the same.
    m_Render->SetAmbientMode(0);
    // The colour has to change along with the mode. Without a skybox the hash falls back to the
    // flat one, so with the grey of the previous step it would equal the hash already sent and
    // nothing would happen.
    m_Render->SetAmbientLight(ColorRGBAf(0.25f, 0.5f, 0.5f, 1.0f));
    const Hash128 wanted = CalculateEnvironmentHash();
    std::vector<float> scratch(6 * 8 * 8 * 4);
    EXPECT_FALSE(m_Manager->RenderEnvironment(8, scratch.data()));
    m_Manager->UpdateEnvironment();
    // The hash is stored though nothing could be rendered, so the failed attempt is not repeated
    // every frame but only once the hash changes.
    EXPECT_EQ(wanted, m_Manager->GetSentEnvironmentHash());
    EXPECT_FALSE(m_Manager->RenderEnvironment(8, nullptr));
}

TEST_F(GIInputsTest, FacesAreConvertedWithTheirIntensityInGammaSpace)
{
    // Filled with -1, which no conversion here produces, so a texel that was not written can be
    // told from a black one. Face 0 is left alone throughout for that purpose.
    std::vector<float> buffer(6 * 2 * 2 * 4, -1.0f);
    Image bytes(2, 2, kTexFormatRGBA32);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
        {
            uint8_t* texel = bytes.GetRowPtr(y) + x * 4;
            texel[0] = 255;
            texel[1] = 128;
            texel[2] = 0;
            // The source alpha is not used: the converted texel has 1 whatever stands here.
            texel[3] = 7;
        }
    EnlightenRuntimeManager::ConvertEnvironmentFace(bytes, 1, buffer.data(), 2.0f);
    const float* t = buffer.data() + 1 * 4 * 4;
    EXPECT_NEAR(std::pow(2.0f, 2.2f), t[0], 1e-4f);
    // 128 / 255 x 2 = 256 / 255, just above 1, so the plain power of 2.2 applies. The intensity is
    // multiplied in before the power, not after it.
    EXPECT_NEAR(std::pow(256.0f / 255.0f, 2.2f), t[1], 1e-4f);
    EXPECT_EQ(0.0f, t[2]);
    EXPECT_EQ(1.0f, t[3]);
    EXPECT_EQ(-1.0f, buffer[0]) << "other faces untouched";

    Image halves(2, 2, kTexFormatRGBAHalf);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x)
        {
            // Four halves of two bytes each make 8 bytes per texel.
            uint16_t* texel = reinterpret_cast<uint16_t*>(halves.GetRowPtr(y) + x * 8);
            texel[0] = FloatToHalf(0.5f);
            texel[1] = FloatToHalf(2.0f);
            texel[2] = FloatToHalf(0.0f);
            texel[3] = FloatToHalf(1.0f);
        }
    // Gamma space: the value as it is.
    EnlightenRuntimeManager::ConvertEnvironmentFace(halves, 2, buffer.data(), 1.0f);
    t = buffer.data() + 2 * 4 * 4;
    EXPECT_NEAR(ShaderGammaToLinear(0.5f), t[0], 1e-5f);
    EXPECT_NEAR(std::pow(2.0f, 2.2f), t[1], 1e-4f);
    // Linear space: to gamma, the intensity, back to linear.
    SetShaderColorSpaceQuery(&LinearSpace);
    EnlightenRuntimeManager::ConvertEnvironmentFace(halves, 3, buffer.data(), 1.0f);
    t = buffer.data() + 3 * 4 * 4;
    EXPECT_NEAR(0.5f, t[0], 1e-3f);
    EXPECT_NEAR(2.0f, t[1], 1e-3f);
    EnlightenRuntimeManager::ConvertEnvironmentFace(halves, 3, buffer.data(), 2.0f);
    // 0.5 is 0.7354 in gamma space, doubled 1.4707, and back in linear space about 2.34.
    // Multiplying the linear value directly would give only 1.0.
    EXPECT_NEAR(ShaderGammaToLinear(ShaderLinearToGamma(0.5f) * 2.0f), t[0], 1e-4f);
    SetShaderColorSpaceQuery(nullptr);

    // Other formats are left alone.
    Image other(2, 2, kTexFormatARGB32);
    EnlightenRuntimeManager::ConvertEnvironmentFace(other, 0, buffer.data(), 1.0f);
    EXPECT_EQ(-1.0f, buffer[0]);
}
} // namespace
} // namespace gitest

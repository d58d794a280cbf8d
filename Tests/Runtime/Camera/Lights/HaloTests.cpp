// Halos: handles counting up from the last entry's (and coming back after the last entry goes),
// first-match update and removal, the camera's batches of 64 visible halos (in front by at least
// their size, on a drawn layer), the fade band within twice the size, the linear conversion, the
// 21-vertex strip, and a light's entry following its halo option.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Lighting/HaloManager.h"
#include "Runtime/Camera/Lighting/HaloVertices.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The camera at the origin looking down -z: view depth is z.
const Matrix4x4f kIdentityView = [] {
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}();

// The default mask of 1 overlaps the drawn-layer mask 1u that the batch tests pass, so unless a
// case sets its own mask only depth and size decide whether the halo is visible.
HaloEntry HaloAt(float z, float size = 1.0f, uint32_t layerMask = 1)
{
    HaloEntry h;
    h.position = Vector3f(0.0f, 0.0f, z);
    h.color = ColorRGBA32(200, 100, 50, 255);
    h.size = size;
    h.layerMask = layerMask;
    return h;
}
}

TEST(HaloManagerTest, HandlesCountUpFromTheLastEntryAndMatchFirst)
{
    HaloManager manager;
    EXPECT_EQ(1, manager.AddHalo());
    EXPECT_EQ(2, manager.AddHalo());
    EXPECT_EQ(3, manager.AddHalo());
    // The third entry is read before anything updates it, so these are the values a new halo
    // starts with: opaque black, size 1, layer bit 0.
    const HaloEntry& fresh = manager.GetHalos()[2];
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255), fresh.color);
    EXPECT_EQ(1.0f, fresh.size);
    EXPECT_EQ(1u, fresh.layerMask);
    manager.UpdateHalo(2, Vector3f(1, 2, 3), ColorRGBA32(9, 8, 7, 6), 4u, 5.0f);
    // No entry has handle 99. The call must change nothing, and entry 2, set just above with quite
    // different values, is checked to prove it.
    manager.UpdateHalo(99, Vector3f(7, 7, 7), ColorRGBA32(), 0u, 0.0f);
    EXPECT_EQ(Vector3f(1, 2, 3), manager.GetHalos()[1].position);
    EXPECT_EQ(5.0f, manager.GetHalos()[1].size);
    EXPECT_EQ(4u, manager.GetHalos()[1].layerMask);
    // Removing from the middle closes the gap and keeps the order, so handles 1 and 3 stay and 3
    // moves to index 1. The unknown handle 42 removes nothing.
    manager.RemoveHalo(2);
    manager.RemoveHalo(42);
    ASSERT_EQ(2u, manager.GetHalos().size());
    EXPECT_EQ(1, manager.GetHalos()[0].handle);
    EXPECT_EQ(3, manager.GetHalos()[1].handle);
    // The last handle comes back once its entry is gone.
    manager.RemoveHalo(3);
    // Only the entry with handle 1 is left, so the next handle is 1 + 1 = 2, which had already
    // been given out and removed. A handle therefore identifies a halo only while its entry
    // exists.
    EXPECT_EQ(2, manager.AddHalo());
    manager.RemoveHalo(1);
    manager.RemoveHalo(2);
    // With no entry left to count from, the handles start at 1 again.
    EXPECT_EQ(1, manager.AddHalo());
}

TEST(HaloManagerTest, BatchesHoldTheVisibleHalosInGroupsOf64)
{
    // A halo is visible when depth <= -size and its mask shares a bit with the drawn mask 1u. The
    // first case sits exactly on the limit (-1 <= -1). A halo of size 4 at -3 is in front of the
    // camera but still too close, as -3 > -4. Mask 5 shares bit 0 with the drawn mask, mask 2 does
    // not.
    struct Case
    {
        const char* what;
        HaloEntry halo;
        bool visible;
    } const cases[] = {
        {"in front by its size", HaloAt(-1.0f), true},
        {"touching the camera", HaloAt(-0.5f), false},
        {"behind the camera", HaloAt(3.0f), false},
        {"a big one too close", HaloAt(-3.0f, 4.0f), false},
        {"on an undrawn layer", HaloAt(-5.0f, 1.0f, 2u), false},
        {"on a drawn layer", HaloAt(-5.0f, 1.0f, 5u), true},
    };
    for (const Case& c : cases)
    {
        dynamic_array<HaloEntry> halos;
        halos.push_back(c.halo);
        dynamic_array<HaloBatch> batches;
        CollectHaloBatches(halos, kIdentityView, 1u, false, batches);
        // A halo that is not visible leaves no batch at all, not a batch with a count of 0.
        EXPECT_EQ(c.visible ? 1u : 0u, batches.size()) << c.what;
    }
    dynamic_array<HaloEntry> many;
    // Of the 66 halos the one at index 10 is behind the camera and takes no slot, so 65 remain and
    // split into 64 + 1.
    for (int i = 0; i < 66; ++i)
        many.push_back(i == 10 ? HaloAt(5.0f) : HaloAt(-10.0f - float(i)));
    dynamic_array<HaloBatch> batches;
    CollectHaloBatches(many, kIdentityView, 1u, true, batches);
    ASSERT_EQ(2u, batches.size());
    EXPECT_EQ(64u, batches[0].count);
    EXPECT_EQ(1u, batches[1].count);
    // The halo left over for the second batch is the last one added, i = 65, at -10 - 65 = -75.
    // This shows that the batches keep the order of the input.
    EXPECT_EQ(-75.0f, batches[1].halos[0].depth);
    EXPECT_TRUE(batches[1].linearColorSpace);
}

TEST(HaloManagerTest, ColoursFadeWithinTwiceTheSizeAndConvertToLinear)
{
    // The band runs from depth -2 x size, where the colour is whole, to -size, where it is gone.
    // Each faded byte is channel x k / 256 rounded down: with k = 129, 200 gives 100 and 255 gives
    // 128. In the linear case depth -4 lies outside the band, so only the conversion acts, and
    // alpha keeps its 255.
    struct Case
    {
        float depth;
        bool linear;
        ColorRGBA32 expected;
    } const cases[] = {
        {-2.0f, false, {200, 100, 50, 255}},
        {-10.0f, false, {200, 100, 50, 255}},
        // k = floor(1.5 x 255 - 255 + 0.5) + 1 = 129.
        {-1.5f, false, {100, 50, 25, 128}},
        // k = 1 at the near end of the band.
        {-1.0f, false, {0, 0, 0, 0}},
        {-4.0f, true, {147, 32, 8, 255}},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 got = HaloVertexColor(ColorRGBA32(200, 100, 50, 255), c.depth, 1.0f, c.linear);
        EXPECT_EQ(c.expected.GetUInt32(), got.GetUInt32()) << c.depth << " " << int(got.r) << "," << int(got.g) << ","
                                                           << int(got.b) << "," << int(got.a);
    }
}

TEST(HaloManagerTest, EachHaloIsATwentyOneVertexFanAroundAPushedBackCentre)
{
    HaloBatch batch;
    batch.cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    batch.count = 2;
    // The two halos differ in depth, size and colour, so a vertex written with the other halo's
    // data shows up in the checks below.
    batch.halos[0] = HaloBatch::Halo{Vector3f(0.0f, 0.0f, -10.0f), ColorRGBA32(10, 20, 30, 40), 2.0f, -10.0f};
    batch.halos[1] = HaloBatch::Halo{Vector3f(0.0f, 0.0f, -20.0f), ColorRGBA32(1, 2, 3, 4), 1.0f, -20.0f};
    HaloVertex vertices[2 * kHaloVerticesPerHalo];
    GenerateHaloVertices(batch, vertices);
    // The centre lies a third of the size behind the halo, away from the camera.
    const Vector3f centre(0.0f, 0.0f, -10.0f - 0.666f);
    // The rim takes the even indices 2 to 18 and the centre all the others. In a triangle strip
    // the doubled centre at 0, 1 and at 19, 20 yields only triangles without area, so consecutive
    // halos can share one strip without a visible join.
    for (int i : {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20})
    {
        EXPECT_NEAR(centre.z, vertices[i].position.z, 1e-5f) << i;
        EXPECT_EQ(0.5f, vertices[i].u) << i;
        EXPECT_EQ(0.5f, vertices[i].v) << i;
    }
    // Nine rim vertices bound eight triangles. The walk starts and ends at (0, 0.5), so indices 2
    // and 18 coincide and close the square.
    struct Rim
    {
        int index;
        float u, v;
    } const rims[] = {{2, 0, 0.5f}, {4, 0, 0}, {6, 0.5f, 0}, {8, 1, 0}, {10, 1, 0.5f}, {12, 1, 1}, {14, 0.5f, 1}, {16, 0, 1}, {18, 0, 0.5f}};
    for (const Rim& r : rims)
    {
        const HaloVertex& v = vertices[r.index];
        EXPECT_EQ(r.u, v.u) << r.index;
        EXPECT_EQ(r.v, v.v) << r.index;
        EXPECT_NEAR(-10.0f, v.position.z, 1e-5f) << r.index;
        // The texture's left-to-right runs along the basis' right axis, bottom-to-top along up.
        EXPECT_NEAR((r.v - 0.5f) * 4.0f, v.position.y, 1e-5f) << r.index;
        // The square reaches 2 from its middle. An edge midpoint has |x| + |y| = 2, a corner has 2
        // + 2 = 4, and taking 2 off the corners lets one expected value serve both.
        EXPECT_NEAR(2.0f, std::fabs(v.position.x) + std::fabs(v.position.y) - (r.u != 0.5f && r.v != 0.5f ? 2.0f : 0.0f), 1e-5f)
            << r.index;
    }
    // A depth of -15 separates the halos, whose vertices lie near -10 and -20, so the depth tells
    // which colour a vertex must carry.
    for (const HaloVertex& v : vertices)
        EXPECT_EQ(v.position.z < -15.0f ? ColorRGBA32(1, 2, 3, 4) : ColorRGBA32(10, 20, 30, 40), v.color);
}

TEST(HaloManagerTest, ALightsEntryFollowsItsHaloOption)
{
    // The manager may already exist when the test starts. It is destroyed at the end only if it
    // did not.
    const bool made = TryGetHaloManager() == nullptr;
    CreateHaloManager();
    HaloManager& halos = *TryGetHaloManager();
    // The count is compared with this starting value, since an existing manager may already hold
    // halos.
    const size_t before = halos.GetHalos().size();
    GameObject* gameObject = CreateGameObject("Lamp");
    gameObject->GetTransform<Transform>()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    Light& light = *static_cast<Light*>(AddComponentByClassID(*gameObject, Light::kClassID));
    EXPECT_EQ(0u, light.GetHaloHandle());
    light.GetWritableLightData().m_DrawHalo = true;
    light.GetWritableLightData().m_Range = 4.0f;
    // The option and range were written straight into the light's data. This call brings the
    // manager's entry in line with them.
    light.UpdateHalo();
    ASSERT_NE(0u, light.GetHaloHandle());
    ASSERT_EQ(before + 1, halos.GetHalos().size());
    const HaloEntry& entry = halos.GetHalos().back();
    EXPECT_EQ(int32_t(light.GetHaloHandle()), entry.handle);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), entry.position);
    EXPECT_EQ(1u << gameObject->GetLayer(), entry.layerMask);
    EXPECT_GT(entry.size, 0.0f);
    // Disabling the light removes its entry and sets the handle back to 0, the value for a light
    // without a halo. The reference entry must not be read after this line.
    light.SetEnabled(false);
    EXPECT_EQ(0u, light.GetHaloHandle());
    EXPECT_EQ(before, halos.GetHalos().size());
    DestroyObjectHighLevel(gameObject);
    if (made)
        DestroyHaloManager();
}

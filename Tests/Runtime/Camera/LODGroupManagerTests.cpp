// LOD group selection per camera: the placeholder-only table, the level walk with bias, maximum
// level, cull limit and forced masks, the band, percentage and animated fades, the cull fade of
// an eight-level group (whose faded-out mark needs a ninth bit), the once-per-millisecond
// recompute, stale and destroyed cameras, the node fade rule, group records and renderer masks.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Mesh/QualitySettings.h"

namespace
{
// A fade word holds either one of the kLODFadeWord marks or a band width as the raw bits of a
// float. A plain conversion would turn 2.0 into the integer 2, while copying the bytes keeps the
// bits, 0x40000000, without breaking the aliasing rules.
uint32_t BandWord(float width)
{
    uint32_t word;
    std::memcpy(&word, &width, sizeof(word));
    return word;
}

// An orthographic camera's metric is 2 x size / bias whatever the distance.
LODCameraParameters OrthoWithMetric(float metric)
{
    LODCameraParameters p;
    p.orthographic = true;
    // Half the metric is stored because the camera's size is doubled again: metric 8 gives size 4,
    // and with bias 2 the selection sees 2 x 4 / 2 = 4, which is below level 0's limit of 5.
    p.orthographicSize = metric / 2.0f;
    return p;
}

// Level 0 covers metrics below 5 and level 1 those from 5 to below 10. The cull limit equals the
// last limit, so there is no gap between them. A fade word of 0 means a hard switch.
LODGroupRecord TwoLevels(uint32_t fade0 = 0, uint32_t fade1 = 0)
{
    LODGroupRecord r;
    r.levelCount = 2;
    r.limits[0] = 5.0f;
    r.limits[1] = 10.0f;
    r.cullLimit = 10.0f;
    r.fadeWords[0] = fade0;
    r.fadeWords[1] = fade1;
    return r;
}

// The manager takes a camera only as an address that tells its states apart, so two constants with
// different addresses are enough.
const int kCamera = 0;
const int kOtherCamera = 1;
}

TEST(LODGroupManagerTest, APlaceholderOnlyTableSelectsNothing)
{
    LODGroupManager manager;
    const LODSelection s = manager.UpdateCamera(OrthoWithMetric(3.0f), &kCamera, 0.1f, 1.0);
    // Entry 0 of the table is a placeholder that belongs to no group, so the count is 1 even
    // though nothing was added. Real groups start at index 1.
    ASSERT_EQ(1u, s.count);
    EXPECT_EQ(0, s.masks[0]);
    EXPECT_EQ(0.0f, s.fades[0]);
}

TEST(LODGroupManagerTest, SelectionPicksTheLevelAndFadeOfEachCase)
{
    LODGroupRecord percentage;
    percentage.levelCount = 2;
    // Level 0's percentage fade runs from this lower bound to the level's limit: metric 6 gives (6
    // - 4) / (12 - 4) = 0.25. At metric 14 level 1 is chosen, whose own fade word is 0, so it has
    // no fade.
    percentage.levelZeroLowerBound = 4.0f;
    percentage.limits[0] = 12.0f;
    percentage.limits[1] = 20.0f;
    percentage.cullLimit = 20.0f;
    percentage.fadeWords[0] = kLODFadeWordPercentage;
    LODGroupRecord forced = TwoLevels();
    // Only the low byte is used as levels: 0x102 becomes 0x2, which shows level 1 although metric
    // 1 would pick level 0.
    forced.forcedMask = 0x102;
    LODGroupRecord wide = TwoLevels();
    // With the cull limit far above the last level's limit of 10, metric 30 isn't culled by
    // distance, yet no level covers it and the mask is 0 all the same.
    wide.cullLimit = 50.0f;
    struct Case
    {
        const char* what;
        LODGroupRecord record;
        float metric;
        float bias;
        int32_t maximumLevel;
        // Bit n stands for level n, and two neighbouring bits mean a cross-fade between them. In a
        // group of two levels, 0x6 pairs level 1 with the bit past the last level, which is a fade
        // into nothing.
        uint16_t mask;
        // A band lies just below its level's limit. Width 2 under limit 5 covers 3 to 5, so metric
        // 4 is halfway and gives 0.5, while metric 2 lies outside. Under limit 10 the band covers
        // 8 to 10, with 9 halfway.
        float fade;
    } const cases[] = {
        {"level 0 below its limit", TwoLevels(), 3.0f, 1.0f, 0, 0x1, 0.0f},
        {"level 1 at level 0's limit", TwoLevels(), 5.0f, 1.0f, 0, 0x2, 0.0f},
        {"bias 2 halves the metric", TwoLevels(), 8.0f, 2.0f, 0, 0x1, 0.0f},
        {"culled at the cull limit", TwoLevels(), 10.0f, 1.0f, 0, 0x0, 0.0f},
        {"beyond the last level", wide, 30.0f, 1.0f, 0, 0x0, 0.0f},
        {"maximum level skips level 0", TwoLevels(), 1.0f, 1.0f, 1, 0x2, 0.0f},
        {"maximum level at the level count culls", TwoLevels(), 1.0f, 1.0f, 2, 0x0, 0.0f},
        {"forced mask keeps its low byte", forced, 1.0f, 1.0f, 0, 0x2, 0.0f},
        {"inside a band of width 2", TwoLevels(BandWord(2.0f)), 4.0f, 1.0f, 0, 0x3, 0.5f},
        {"band below limit 10 at metric 9", TwoLevels(0, BandWord(2.0f)), 9.0f, 1.0f, 0, 0x6, 0.5f},
        {"outside the band", TwoLevels(BandWord(2.0f)), 2.0f, 1.0f, 0, 0x1, 0.0f},
        {"percentage fade at level 0", percentage, 6.0f, 1.0f, 0, 0x1, 0.25f},
        {"percentage fade word on the other level", percentage, 14.0f, 1.0f, 0, 0x2, 0.0f},
        {"animated word with no previous mask", TwoLevels(kLODFadeWordAnimated), 3.0f, 1.0f, 0, 0x1, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new manager, so no previous mask or update time carries over. The
        // animated case depends on it: without a previous mask the level shows at once.
        LODGroupManager manager;
        manager.SetLODBiasAndMaximumLevel(c.bias, c.maximumLevel);
        ASSERT_EQ(1u, manager.AddGroup(c.record)) << c.what;
        const LODSelection s = manager.UpdateCamera(OrthoWithMetric(c.metric), &kCamera, 1.0f / 60.0f, 1.0);
        ASSERT_EQ(2u, s.count) << c.what;
        EXPECT_EQ(c.mask, s.masks[1]) << c.what;
        EXPECT_FLOAT_EQ(c.fade, s.fades[1]) << c.what;
    }
}

TEST(LODGroupManagerTest, APerspectiveMetricIsTheViewHeightAtTheGroupsDistance)
{
    LODGroupManager manager;
    LODGroupRecord record = TwoLevels();
    record.referencePosition = Vector3f(0.0f, 0.0f, 2.0f);
    manager.AddGroup(record);
    LODCameraParameters camera;
    camera.fieldOfView = 90.0f;
    // 2 x tan(45 degrees) x distance: 4 at distance 2 (level 0), 6 at distance 3 (level 1).
    EXPECT_EQ(0x1, manager.UpdateCamera(camera, &kCamera, 0.0f, 1.0).masks[1]);
    camera.position = Vector3f(0.0f, 0.0f, -1.0f);
    // From z = -1 the group at z = 2 is 3 away, and 6 is past level 0's limit of 5. The clock
    // moves on by a second so that the state is computed again.
    EXPECT_EQ(0x2, manager.UpdateCamera(camera, &kCamera, 0.0f, 2.0).masks[1]);
}

TEST(LODGroupManagerTest, AnimatedCrossFadesRunForTheCrossFadeDuration)
{
    struct Case
    {
        const char* what;
        // In both cases the animated word sits on the level being entered: level 0 when coming
        // closer, level 1 when moving away.
        uint32_t word0, word1;
        float fromMetric, toMetric;
        uint16_t fadingMask, endMask;
        float firstFade;
    } const cases[] = {
        {"closer: the finer level fades in", kLODFadeWordAnimated, 0, 7.0f, 3.0f, 0x3, 0x1, 0.0f},
        {"farther: the finer level fades out", 0, kLODFadeWordAnimatedBothWays, 3.0f, 7.0f, 0x3, 0x2, 1.0f},
    };
    for (const Case& c : cases)
    {
        LODGroupManager manager;
        manager.AddGroup(TwoLevels(c.word0, c.word1));
        double now = 1.0;
        // At 1/60 of a second per update and about 30 updates, the whole cross-fade lasts half a
        // second.
        const float step = 1.0f / 60.0f;
        // This update only records a previous mask, without which no fade would start.
        manager.UpdateCamera(OrthoWithMetric(c.fromMetric), &kCamera, step, now);
        // The update that starts the fade reports its starting value, 0 or 1, and doesn't advance
        // it yet.
        LODSelection s = manager.UpdateCamera(OrthoWithMetric(c.toMetric), &kCamera, step, now += step);
        EXPECT_EQ(c.fadingMask, s.masks[1]) << c.what;
        EXPECT_FLOAT_EQ(c.firstFade, s.fades[1]) << c.what;
        int updates = 0;
        // The limit of 100 makes a fade that never ends fail the checks below instead of hanging
        // the test.
        while (s.masks[1] == c.fadingMask && updates < 100)
        {
            s = manager.UpdateCamera(OrthoWithMetric(c.toMetric), &kCamera, step, now += step);
            ++updates;
        }
        // Steps of 1/30 of the fade.
        EXPECT_NEAR(30, updates, 1) << c.what;
        EXPECT_EQ(c.endMask, s.masks[1]) << c.what;
        // The fade returns to 0 once a single level is left, also in the case where it had been
        // rising towards 1.
        EXPECT_EQ(0.0f, s.fades[1]) << c.what;
    }
}

TEST(LODGroupManagerTest, AnEightLevelGroupFadesOutAndStaysOut)
{
    LODGroupRecord record;
    record.levelCount = 8;
    // Level i covers metrics from i to below i + 1, so 7.5 picks level 7, mask 0x80, and 9 is past
    // the cull limit of 8.
    for (int i = 0; i < 8; ++i)
        record.limits[i] = float(i + 1);
    record.cullLimit = 8.0f;
    record.fadeWords[7] = kLODFadeWordAnimated;
    LODGroupManager manager;
    manager.AddGroup(record);
    // Half the fade per update.
    const float step = 0.25f;
    double now = 1.0;
    EXPECT_EQ(0x80, manager.UpdateCamera(OrthoWithMetric(7.5f), &kCamera, step, now).masks[1]);
    LODSelection s = manager.UpdateCamera(OrthoWithMetric(9.0f), &kCamera, step, now += 1.0);
    // 0x80 is the last level and 0x100 the mark for being out, one bit past it. Eight bits
    // couldn't hold both, which is why masks are 16 bits wide.
    EXPECT_EQ(0x180, s.masks[1]);
    EXPECT_EQ(1.0f, s.fades[1]);
    // From 1 the fade drops by a half per update and reaches 0 on the second. The two further
    // updates check that it stays there and doesn't start over.
    for (const float fade : {0.5f, 0.0f, 0.0f, 0.0f})
    {
        s = manager.UpdateCamera(OrthoWithMetric(9.0f), &kCamera, step, now += 1.0);
        EXPECT_EQ(fade, s.fades[1]);
    }
    // The mark stays set and the mask doesn't fall to 0. An empty mask would count as no previous
    // mask, and the last level would then pop in on the way back without a fade.
    EXPECT_EQ(0x100, s.masks[1]);
    // The last level's renderers are culled once the fade is over.
    RendererSceneNode node;
    node.renderer = reinterpret_cast<BaseRenderer*>(&record);
    node.lodGroupIndex = 1;
    // The node is shown by level 7 alone, so it shares no bit with the group's 0x100 and is no
    // candidate.
    node.lodMask = 0x80;
    SceneCullingParameters parameters;
    parameters.lodSelections = &s;
    parameters.lodManagerCount = 1;
    EXPECT_FALSE(IsNodeCullingCandidate(node, parameters));
    // Coming back, the last level fades in from the out mark.
    s = manager.UpdateCamera(OrthoWithMetric(7.5f), &kCamera, step, now += 1.0);
    EXPECT_EQ(0x180, s.masks[1]);
    EXPECT_EQ(0.0f, s.fades[1]);
}

TEST(LODGroupManagerTest, AStateIsRecomputedAtMostOncePerMillisecond)
{
    LODGroupManager manager;
    manager.AddGroup(TwoLevels());
    EXPECT_EQ(0x1, manager.UpdateCamera(OrthoWithMetric(3.0f), &kCamera, 0.0f, 1.0).masks[1]);
    // Only 0.9 milliseconds have passed, so the old mask for metric 3 is returned although metric
    // 7 belongs to level 1.
    EXPECT_EQ(0x1, manager.UpdateCamera(OrthoWithMetric(7.0f), &kCamera, 0.0f, 1.0009).masks[1]);
    // This is 2.1 milliseconds after the computed update and 1.2 after the skipped one, so the
    // state is computed again.
    EXPECT_EQ(0x2, manager.UpdateCamera(OrthoWithMetric(7.0f), &kCamera, 0.0f, 1.0021).masks[1]);
    // A new camera's first update computes, even with the clock still under a millisecond.
    EXPECT_EQ(0x2, manager.UpdateCamera(OrthoWithMetric(7.0f), &kOtherCamera, 0.0f, 0.0).masks[1]);
}

TEST(LODGroupManagerTest, CameraStatesGoWhenStaleOrDestroyed)
{
    LODGroupManager manager;
    manager.UpdateCamera(OrthoWithMetric(3.0f), &kCamera, 0.0f, 1.0);
    manager.UpdateCamera(OrthoWithMetric(3.0f), &kOtherCamera, 0.0f, 1.3);
    // The states are now 0.45 and 0.15 seconds old and both stay. At 1.6 they are 0.6 and 0.3 old,
    // and only the first one goes.
    manager.RemoveStaleCameraStates(1.45);
    EXPECT_EQ(2u, manager.GetCameraStateCount());
    manager.RemoveStaleCameraStates(1.6);
    EXPECT_EQ(1u, manager.GetCameraStateCount());
    // This camera's state has already gone as stale, so removing it again changes nothing.
    manager.RemoveCamera(&kCamera);
    EXPECT_EQ(1u, manager.GetCameraStateCount());
    manager.RemoveCamera(&kOtherCamera);
    EXPECT_EQ(0u, manager.GetCameraStateCount());
}

TEST(LODGroupManagerTest, GroupRecordsReuseIndicesAndCameraArraysFollowTheTable)
{
    LODGroupManager manager;
    EXPECT_EQ(1u, manager.AddGroup(TwoLevels()));
    EXPECT_EQ(2u, manager.AddGroup(TwoLevels()));
    EXPECT_EQ(3u, manager.UpdateCamera(OrthoWithMetric(3.0f), &kCamera, 0.0f, 1.0).count);
    EXPECT_TRUE(manager.RemoveGroup(1));
    LODSelection s = manager.UpdateCamera(OrthoWithMetric(3.0f), &kCamera, 0.0f, 2.0);
    // Removing a group leaves its entry in place with an empty mask. Group 2 keeps its index, so
    // nodes that refer to it by number stay right.
    EXPECT_EQ(0, s.masks[1]);
    EXPECT_EQ(0x1, s.masks[2]);
    // The freed index 1 is handed out again before the table grows to index 3.
    EXPECT_EQ(1u, manager.AddGroup(TwoLevels()));
    EXPECT_EQ(3u, manager.AddGroup(TwoLevels()));
    s = manager.UpdateCamera(OrthoWithMetric(3.0f), &kCamera, 0.0f, 3.0);
    EXPECT_EQ(4u, s.count);
    EXPECT_EQ(0x1, s.masks[3]);
    LODGroupRecord nine = TwoLevels();
    nine.levelCount = 9;
    // A group can have eight levels at most. The returned 0 is the placeholder's index and so
    // means that nothing was added.
    EXPECT_EQ(0u, manager.AddGroup(nine));
    // The placeholder can't be changed, and index 7 lies beyond the table; both calls report
    // failure.
    EXPECT_FALSE(manager.UpdateGroup(0, TwoLevels()));
    EXPECT_FALSE(manager.RemoveGroup(7));
}

TEST(LODGroupManagerTest, NodeFadesTellTheTwoSidesOfACrossFadeApart)
{
    struct Case
    {
        uint16_t mask;
        float fade;
        uint32_t renderer;
        // A result of 0 means no fade, so the finer side at 0 gives 0.0001 instead. The coarser
        // side gets 1 - fade, which at one half would equal the finer side's value, so the finer
        // side gives 0.4999 there.
        float expected;
    } const cases[] = {
        {0x1, 0.3f, 0x0, 0.0f},      // in no group
        {0x1, 0.25f, 0x1, -0.25f},   // percentage fade handed on negated
        {0x1, -0.5f, 0x1, 0.0f},
        {0x3, 0.0f, 0x1, 0.0001f},   // finer side at 0
        {0x3, 0.5f, 0x1, 0.4999f},   // finer side at one half
        {0x3, 0.25f, 0x2, 0.75f},    // coarser side
        {0x3, 0.9999999f, 0x1, 0.9999f},
        {0x6, 0.4f, 0x4, 0.6f},
        {0x3, 0.4f, 0x3, 0.0f},      // on both levels
        {0x7, 0.4f, 0x1, 0.0f},      // three levels
    };
    for (const Case& c : cases)
    {
        const uint16_t masks[] = {0, c.mask};
        const float fades[] = {0.0f, c.fade};
        EXPECT_FLOAT_EQ(c.expected, CalculateLODFade(1, c.renderer, masks, fades)) << c.mask << " " << c.fade << " " << c.renderer;
    }
}

TEST(LODGroupManagerTest, RendererMasksListTheLevelsThatShowTheRenderer)
{
    LODGroup group;
    group.levelCount = 3;
    group.levelRenderers[0].push_back(11);
    group.levelRenderers[1].push_back(12);
    group.levelRenderers[2].push_back(11);
    group.levelRenderers[2].push_back(13);
    for (int32_t id : {11, 12, 13})
        group.renderers.push_back(id);
    // Renderer 11 is listed in levels 0 and 2, which gives bits 1 + 4 = 0x5. An ID that is in no
    // level gives 0.
    EXPECT_EQ(0x5u, group.GetRendererLODMask(11));
    EXPECT_EQ(0x2u, group.GetRendererLODMask(12));
    EXPECT_EQ(0x0u, group.GetRendererLODMask(99));
    group.RemoveRenderer(11);
    ASSERT_EQ(2u, group.renderers.size());
    // Removal moves the last entry into the gap, so 11, 12, 13 becomes 13, 12. Nothing may rely on
    // the order of the renderers.
    EXPECT_EQ(13, group.renderers[0]);
    EXPECT_EQ(12, group.renderers[1]);
}

TEST(LODGroupManagerTest, QualityLevelsSetTheGlobalManagersBiasAndMaximumLevel)
{
    LODGroupManager* global = GetLODGroupManager();
    ASSERT_NE(nullptr, global);
    dynamic_array<LODGroupManager*> managers;
    GetLODManagersForCamera(managers);
    ASSERT_EQ(1u, managers.size());
    EXPECT_EQ(global, managers[0]);
    EXPECT_EQ(0u, global->GetManagerIndex());
    QualitySettingsHooks hooks{};
    FillLODQualitySettingsHooks(hooks);
    // The hook is called without naming a manager, and the values arrive in the global one.
    hooks.setLODBiasAndMaximumLevel(2.0f, 1);
    EXPECT_EQ(2.0f, global->GetLODBias());
    EXPECT_EQ(1, global->GetMaximumLODLevel());
    // The global manager outlives this test, so bias 1 and level 0 are put back for the tests that
    // follow. The EXPECT checks above don't leave the function when they fail, so this line is
    // still reached.
    hooks.setLODBiasAndMaximumLevel(1.0f, 0);
}

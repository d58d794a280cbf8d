/*
 * Checks how orientation codes, the root view's size and the screen manager's pixel size stay in
 * step. The plain cases feed angles and strings to free functions and compare the results with
 * tables. The fixture cases build a view from a point size and a scale, drive it by layout calls,
 * orientation requests or device turns, then read the outcome back from the global screen manager.
 * That manager and the surface rebuild hook are shared state, so the fixture starts and stops them
 * around each case, and rebuilds are only counted.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/Views/OrientationSupport.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Views/ShellViewControllers.h"
#include "Classes/Views/ShellViews.h"
#include "Tests/Classes/ShellScreenForTests.h"

namespace
{
// A pure rotation with b = sin and c = -sin, which fixes the sign of a positive angle for the
// tables below. At 90 degrees the cosine comes out as a tiny non-zero number, so the code under
// test cannot rely on exact zeros.
ShellAffineTransform TurnByDegrees(double degrees)
{
    const double radians = degrees * M_PI / 180.0;
    ShellAffineTransform transform;
    transform.a = std::cos(radians);
    transform.b = std::sin(radians);
    transform.c = -transform.b;
    transform.d = transform.a;
    return transform;
}

// At namespace scope because the hook is a plain function pointer and can carry no state of its
// own.
int s_Recreations = 0;
void CountRecreation()
{
    ++s_Recreations;
}

// The shell's screen manager over a fresh screen state, with a counting surface rebuild.
class ShellViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartShellScreenManagerForTests();
        ShellMainView::SetSurfaceRecreator(&CountRecreation);
        // Zeroed last, so a case counts only the rebuilds it causes itself.
        s_Recreations = 0;
    }
    void TearDown() override
    {
        // The hook is static and would otherwise outlive the case.
        ShellMainView::SetSurfaceRecreator(nullptr);
        StopShellScreenManagerForTests();
    }
};
}

TEST(OrientationSupport, OrientationAfterTransformTurnsCodesByTheTransformsAngle)
{
    // A quarter turn of 90 runs the codes 1, 3, 2, 4 and back to 1; -90 runs the same ring
    // backwards. Codes 0 and 5 come back unchanged, and 89.6 degrees must still count as a quarter
    // turn.
    const struct
    {
        double degrees;
        int32_t code, answer;
    } cases[] = {
        {0, 3, 3},    {0, 0, 0},     {180, 1, 2},   {180, 2, 1},  {180, 3, 4}, {180, 4, 3}, {-180, 3, 4},
        {90, 1, 3},   {90, 2, 4},    {90, 3, 2},    {90, 4, 1},   {-90, 1, 4}, {-90, 2, 3}, {-90, 3, 1},
        {-90, 4, 2},  {90, 0, 0},    {180, 5, 5},   {89.6, 1, 3},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.answer, OrientationAfterTransform(row.code, TurnByDegrees(row.degrees))) << row.degrees << " " << row.code;

    // Transforms between codes: 1 to 3 is a quarter turn, 3 to 4 a half turn.
    EXPECT_EQ(3, OrientationAfterTransform(1, TransformFromOrientation(1, 3)));
    EXPECT_EQ(4, OrientationAfterTransform(3, TransformFromOrientation(3, 4)));
    // The turn from 3 to 1 is -90 degrees, which takes 4 to 2.
    EXPECT_EQ(2, OrientationAfterTransform(4, TransformFromOrientation(3, 1)));
    // An out-of-range code falls back to 1, while 0 is kept.
    EXPECT_EQ(1, ClampOrientation(7));
    EXPECT_EQ(0, ClampOrientation(0));
}

TEST_F(ShellViewTest, LayoutReportsPixelsAndRebuildsOnlyWhenTheSizeChanged)
{
    ShellMainView view(32, 32, 2.0);
    view.SetContentOrientation(1);
    // The same 32 points as at construction: 32 * 2.0 = 64 pixels, and no rebuild is due.
    view.LayoutSubviews(32, 32);
    EXPECT_FALSE(view.NeedsRecreation());
    EXPECT_EQ(64, GetScreenManager().GetWidth());
    view.DidRotate();
    EXPECT_EQ(0, s_Recreations);

    // A landscape size under portrait content comes back landscape and is kept.
    view.LayoutSubviews(667, 375);
    EXPECT_TRUE(view.NeedsRecreation());
    EXPECT_EQ(3, view.GetContentOrientation());
    EXPECT_EQ(1334, GetScreenManager().GetWidth());
    // Layout only marks the rebuild as due; this call performs it once and clears the mark.
    view.DidRotate();
    EXPECT_EQ(1, s_Recreations);
    EXPECT_FALSE(view.NeedsRecreation());
}

TEST_F(ShellViewTest, FixedRequestsTurnTheVirtualScreenAndRepeatRequestsDoNothing)
{
    // Requested before CreateUI, which picks the first root slot from it.
    GetScreenManager().SetRequestedOrientation(1);
    ShellMainView view(320, 160, 2.0);
    ShellViewHandling handling(view, 320, 160, true);
    handling.CreateUI();
    EXPECT_EQ(1, handling.GetRootSlot());
    EXPECT_EQ(1, handling.GetAppOrientation());
    // The portrait-only controller turned the landscape virtual screen upright.
    EXPECT_EQ(160, handling.GetHostWidth());
    EXPECT_EQ(320, GetScreenManager().GetWidth());
    EXPECT_EQ(640, GetScreenManager().GetHeight());
    EXPECT_EQ(1, GetScreenManager().GetScreenOrientation());

    // Compared as a difference, since building the UI may already have rebuilt the surface.
    const int before = s_Recreations;
    handling.CheckOrientationRequest();
    EXPECT_EQ(before, s_Recreations);

    GetScreenManager().SetRequestedOrientation(3);
    handling.CheckOrientationRequest();
    EXPECT_EQ(3, handling.GetRootSlot());
    EXPECT_EQ(3, handling.GetAppOrientation());
    EXPECT_EQ(640, GetScreenManager().GetWidth());
    EXPECT_EQ(3, GetScreenManager().GetScreenOrientation());
    EXPECT_GT(s_Recreations, before);
}

TEST_F(ShellViewTest, AutorotationFollowsEnabledDeviceTurnsOnly)
{
    // Entry i stands for code i + 1, so code 2 is off and the mask expected below is 2 + 8 + 16 =
    // 26.
    const bool allowed[4] = {true, false, true, true};
    GetScreenManager().InitOrientations(allowed);
    GetScreenManager().SetRequestedOrientation(3);
    ShellMainView view(320, 160, 1.0);
    ShellViewHandling handling(view, 320, 160, true);
    handling.CreateUI();
    EXPECT_EQ(3, handling.GetRootSlot());

    // Switching to automatic rotation puts the autorotating controller in place at the next
    // repaint; a repeat of the same fixed request would then switch back.
    GetScreenManager().SetRequestedOrientation(5);
    handling.CheckOrientationRequest();
    EXPECT_EQ(0, handling.GetRootSlot());
    EXPECT_EQ((1 << 1) | (1 << 3) | (1 << 4), handling.SupportedOrientations(0));

    handling.DeviceOrientationChanged(1);
    EXPECT_EQ(1, GetScreenManager().GetScreenOrientation());
    EXPECT_EQ(160, GetScreenManager().GetWidth());
    EXPECT_EQ(320, GetScreenManager().GetHeight());

    // Upside down is not enabled: the content stays.
    handling.DeviceOrientationChanged(2);
    EXPECT_EQ(1, GetScreenManager().GetScreenOrientation());
    EXPECT_EQ(160, GetScreenManager().GetWidth());
}

TEST_F(ShellViewTest, ALaunchWithoutAnyRequestStartsInPortrait)
{
    ShellMainView view(100, 200, 2.0);
    ShellViewHandling handling(view, 100, 200, true);
    handling.CreateUI();
    EXPECT_EQ(1, handling.GetRootSlot());
    EXPECT_EQ(1, GetScreenManager().GetScreenOrientation());
    // 100 points at scale 2.0.
    EXPECT_EQ(200, GetScreenManager().GetWidth());
    handling.CheckOrientationRequest();
    EXPECT_EQ(1, handling.GetRootSlot());
}

TEST(ShellViews, ScreenArgumentNeedsTwoPositiveSizes)
{
    const struct
    {
        const char* text;
        // Rejected text must return the whole 7 x 9 fallback: "0x10" may not keep its valid 10,
        // and trailing characters spoil an otherwise good size.
        int32_t width, height;
    } cases[] = {{"64x64", 64, 64}, {"1334x750", 1334, 750}, {"", 7, 9}, {"64", 7, 9}, {"0x10", 7, 9}, {"10x-3", 7, 9}, {"8x8junk", 7, 9}};
    for (const auto& row : cases)
    {
        const ShellScreenPixels pixels = ParseScreenArgument(row.text, {7, 9});
        EXPECT_EQ(row.width, pixels.width) << row.text;
        EXPECT_EQ(row.height, pixels.height) << row.text;
    }
}

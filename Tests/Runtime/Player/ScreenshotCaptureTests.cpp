/*
 * Follows a super-size screenshot from the sub-pixel offset of each tile, through the interleaving
 * of the tiles, to a request whose read fails. The first two tests need only numbers and small
 * in-memory images, and both use i for the tile's column and h for its row. The last test uses the
 * program's pending request, log callbacks and file system, so it puts back what it changed.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Runtime/Utilities/Logging.h"

TEST(ScreenshotCaptureTest, TilesOfASuperSizeTwoCaptureShiftByHalfPixels)
{
    // In pixels (clip units times half the target size) the four tiles sit at these offsets.
    const float expected[4][2] = {{-0.5f, -0.5f}, {0.0f, -0.5f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
    // Unequal sides make a mix-up of the axes visible: half a pixel is 1/64 across the width in
    // clip units, but 1/32 across the height.
    const float width = 64.0f, height = 32.0f;
    for (int32_t h = 0; h < 2; ++h)
        for (int32_t i = 0; i < 2; ++i)
        {
            float dx = 0.0f, dy = 0.0f;
            GetScreenshotTileOffset(i, h, 2, width, height, dx, dy);
            EXPECT_FLOAT_EQ(expected[h * 2 + i][0], dx * width * 0.5f) << i << "," << h;
            EXPECT_FLOAT_EQ(expected[h * 2 + i][1], dy * height * 0.5f) << i << "," << h;
        }
}

TEST(ScreenshotCaptureTest, EachTileSuppliesOneSampleOfEveryBlock)
{
    const int32_t n = 2;
    Image large(6, 4, kTexFormatRGBA32);
    for (int32_t h = 0; h < n; ++h)
        for (int32_t i = 0; i < n; ++i)
        {
            Image tile(3, 2, kTexFormatRGBA32);
            // Each tile pixel names its tile and its own row and column.
            for (int32_t r = 0; r < 2; ++r)
                for (int32_t k = 0; k < 3; ++k)
                {
                    uint8_t* p = tile.GetRowPtr(r) + k * 4;
                    p[0] = (uint8_t)i, p[1] = (uint8_t)h, p[2] = (uint8_t)r, p[3] = (uint8_t)k;
                }
            // Pixel (r, k) of the tile goes to row r * n + h, column k * n + i. Tile i = 1, h = 0
            // puts its pixel r = 1, k = 2 at row 2, column 5.
            InterleaveScreenshotTile(tile, i, h, n, large);
        }
    // Large pixel (row 0, column 1) comes from the tile with i = 1.
    const uint8_t* first = large.GetRowPtr(0) + 1 * 4;
    EXPECT_EQ(1, first[0]);
    EXPECT_EQ(0, first[1]);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 6; ++column)
        {
            const uint8_t* p = large.GetRowPtr(row) + column * 4;
            EXPECT_EQ(column % n, p[0]);
            EXPECT_EQ(row % n, p[1]);
            EXPECT_EQ(row / n, p[2]);
            EXPECT_EQ(column / n, p[3]);
        }
}

namespace
{
std::string s_CaptureError;
void RecordCaptureError(const char* message, const char*, LogType type, bool)
{
    // Other log types are passed over, so an ordinary message during the capture cannot upset the
    // comparisons.
    if (type == kLogTypeError)
        s_CaptureError = message;
}
}

TEST(ScreenshotCaptureTest, AFrameThatCannotBeReadIsReportedAndTheRequestCleared)
{
    // An earlier test may have left a file system in place, and only one made here is destroyed at
    // the end.
    const bool madeFileSystem = !IsFileSystemCreated();
    CreateFileSystem();
    // Nothing pending: nothing happens.
    s_CaptureError.clear();
    RegisterLogMessageCallback(&RecordCaptureError);
    CaptureScreenshotIfRequested();
    EXPECT_EQ("", s_CaptureError);
    // No device and no screen size: the read fails.
    RequestScreenshot("unreadable.png", 0);
    CaptureScreenshotIfRequested();
    UnregisterLogMessageCallback(&RecordCaptureError);
    EXPECT_EQ("Failed to capture screen shot", s_CaptureError);
    // The failed read uses up the request, so the same failure is not reported again by the next
    // call.
    EXPECT_FALSE(IsScreenshotRequested());
    // The wait comes before the file system may be destroyed, so the writer cannot outlast it.
    WaitForScreenshotWriter();
    if (madeFileSystem)
        DestroyFileSystem();
}

/*
 * Checks the parsing of the frame list, the choice of which frames get drawn and the naming of the
 * picture files, calling each function directly with plain values, so no player or graphics device
 * is needed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Classes/FrameScreenshots.h"

namespace
{
// A list of frame numbers separated by commas, in any order, repeats dropped.
TEST(FrameScreenshots, TheFrameListIsCommaSeparatedFrameNumbersSortedWithoutRepeats)
{
    std::vector<uint64_t> frames;
    EXPECT_TRUE(ParseScreenshotFrames("120,900", frames));
    EXPECT_EQ((std::vector<uint64_t>{120, 900}), frames);
    // The same vector is passed again while still holding the previous result, so a parse that
    // appended instead of replacing would fail here.
    EXPECT_TRUE(ParseScreenshotFrames("900,120,120,0", frames));
    EXPECT_EQ((std::vector<uint64_t>{0, 120, 900}), frames);
    EXPECT_TRUE(ParseScreenshotFrames("7", frames));
    EXPECT_EQ((std::vector<uint64_t>{7}), frames);
}

// Anything else asks for no frame at all.
TEST(FrameScreenshots, AListWithAnythingButFrameNumbersAsksForNone)
{
    for (const char* text : {"", "12,", ",12", "12,,3", "12,x", "-1", " 12", "12 ", "1.5", "x"})
    {
        // Starts with an entry in it, so that finding it empty shows a refused list clears the
        // output and doesn't just leave it untouched.
        std::vector<uint64_t> frames = {1};
        EXPECT_FALSE(ParseScreenshotFrames(text, frames)) << '"' << text << '"';
        EXPECT_TRUE(frames.empty()) << '"' << text << '"';
    }
    std::vector<uint64_t> frames = {1};
    EXPECT_FALSE(ParseScreenshotFrames(nullptr, frames));
    EXPECT_TRUE(frames.empty());
}

// Only the pictures' frames and the given count before each are drawn; none without pictures,
// every one without the switch.
TEST(FrameScreenshots, OnlyThePicturesFramesAndTheFramesBeforeEachAreDrawn)
{
    // Frame 0 has no frames before it, and 10 and 12 are close enough for their ranges to overlap.
    // With two frames before each, 10 gives 8 to 10 and 12 gives 10 to 12, with frame 10 drawn
    // once. With 30, the range of 12 must stop at 0 and not wrap below it, and 40 reaches back to
    // 10, so 0 to 40 is all drawn.
    const std::vector<uint64_t> pictures = {0, 10, 12, 40};
    const struct
    {
        // Signed, because -1 stands for the switch not being given.
        int64_t drawnBefore;
        std::vector<uint64_t> drawn;
    } kCases[] = {
        {0, {0, 10, 12, 40}},
        {2, {0, 8, 9, 10, 11, 12, 38, 39, 40}},
        {30, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
              32, 33, 34, 35, 36, 37, 38, 39, 40}},
    };
    for (const auto& test : kCases)
    {
        std::vector<uint64_t> drawn;
        // Runs on past the last picture at 40, so frames drawn after it would show up as extra
        // entries.
        for (uint64_t tick = 0; tick < 60; ++tick)
            if (IsFrameDrawnForPictures(pictures, test.drawnBefore, tick))
                drawn.push_back(tick);
        EXPECT_EQ(test.drawn, drawn) << test.drawnBefore;
    }
    for (uint64_t tick : {0, 5, 100})
    {
        EXPECT_FALSE(IsFrameDrawnForPictures({}, 0, tick)) << tick;
        EXPECT_TRUE(IsFrameDrawnForPictures({}, -1, tick)) << tick;
        EXPECT_TRUE(IsFrameDrawnForPictures(pictures, -1, tick)) << tick;
    }
}

TEST(FrameScreenshots, EachPictureIsNamedAfterItsFrameInFiveDigitsAtLeast)
{
    EXPECT_EQ("frame-00120.png", ScreenshotFrameFileName(120));
    EXPECT_EQ("frame-00000.png", ScreenshotFrameFileName(0));
    // Five digits is a minimum width: a longer number is written whole, not cut.
    EXPECT_EQ("frame-1234567.png", ScreenshotFrameFileName(1234567));
}
}

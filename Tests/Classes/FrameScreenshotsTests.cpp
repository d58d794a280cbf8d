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
        std::vector<uint64_t> frames = {1};
        EXPECT_FALSE(ParseScreenshotFrames(text, frames)) << '"' << text << '"';
        EXPECT_TRUE(frames.empty()) << '"' << text << '"';
    }
    std::vector<uint64_t> frames = {1};
    EXPECT_FALSE(ParseScreenshotFrames(nullptr, frames));
    EXPECT_TRUE(frames.empty());
}

TEST(FrameScreenshots, EachPictureIsNamedAfterItsFrameInFiveDigitsAtLeast)
{
    EXPECT_EQ("frame-00120.png", ScreenshotFrameFileName(120));
    EXPECT_EQ("frame-00000.png", ScreenshotFrameFileName(0));
    EXPECT_EQ("frame-1234567.png", ScreenshotFrameFileName(1234567));
}
}

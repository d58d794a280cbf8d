// Pictures of a ride taken behind the render thread come from their own frame: Area1 ridden from
// its start on the virtual clock, once with the GL device on the main thread and once behind the
// client's render thread (-force-gfx-client -force-gfx-mt), each with pictures of two frames in
// a row; the ride moves between the two, and each threaded picture is the direct run's picture of
// the same frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/PlayerBinaryTesting.h"
#include "Tests/PngFilesForTests.h"

namespace renderthreadpictures
{
namespace
{
using namespace playerbinary;

constexpr int kScreenDivisor = 4;
constexpr int kRideFrame = 60;
// Two frames well into the ride, while the chase camera follows the rider along the run.
constexpr int kFirstPicture = 149;
constexpr int kSecondPicture = 150;
constexpr int kRunFrames = kSecondPicture + 10;
constexpr int kRideTimeoutMilliseconds = 180000;

struct Picture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// The share of pixels whose channels differ by more than 2.
float DifferingShare(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size() || a.pixels.empty())
        return 1.0f;
    size_t differing = 0;
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > 2)
            {
                ++differing;
                break;
            }
    return float(differing) / float(a.pixels.size() / 4);
}

// The ride's two pictures from a run with the switches given; the run logs no error.
std::vector<Picture> RidePictures(const TemporaryFolder& folder, const std::string& name, const std::vector<std::string>& switches,
                                  std::string& output)
{
    const std::string events = folder.Path() + "/ride.txt";
    std::ofstream(events) << TouchLine(kRideFrame, 0, "began", GameNames::RidingScene::kRideButtonCentreX,
                                       GameNames::RidingScene::kRideButtonCentreY, kScreenDivisor);
    const std::string shots = folder.Path() + "/" + name;
    std::vector<std::string> arguments = {"-screen", GameScreenArgument(kScreenDivisor), "-scene", GameNames::DataFolder::kAreaScenes[0],
                                          "-frames", std::to_string(kRunFrames), "-events", events, "-screenshot-frames",
                                          std::to_string(kFirstPicture) + "," + std::to_string(kSecondPicture), "-screenshot-dir", shots};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    EXPECT_EQ(0, RunProgram(VirtualClockPlayerArguments(folder, arguments), kRideTimeoutMilliseconds, &output)) << output;
    EXPECT_EQ(std::vector<std::string>{}, ErrorLines(output)) << output;
    std::vector<Picture> pictures(2);
    const int frames[2] = {kFirstPicture, kSecondPicture};
    for (int i = 0; i < 2; ++i)
    {
        char name32[32];
        std::snprintf(name32, sizeof(name32), "/frame-%05d.png", frames[i]);
        const std::string file = name32;
        bool alpha = false;
        EXPECT_TRUE(DecodePNG(shots + file, pictures[i].width, pictures[i].height, alpha, pictures[i].pixels)) << shots + file;
        // Kept beside the other tests' frames for a look.
        std::error_code error;
        std::filesystem::create_directories("frames", error);
        std::filesystem::copy_file(shots + file, "frames/RenderThreadRide-" + name + "-" + file.substr(1), std::filesystem::copy_options::overwrite_existing,
                                   error);
    }
    return pictures;
}
} // namespace

TEST(RenderThreadPictures, ARidesPictureBehindTheRenderThreadIsTheDirectRunsPictureOfTheSameFrame)
{
    TemporaryFolder folder;
    TemporaryFolder home;
    ASSERT_TRUE(BuildContent(folder, false, {}));
    const ScopedHome scopedHome(home.Path());
    std::string directOutput, threadedOutput;
    const std::vector<Picture> direct = RidePictures(folder, "direct", {}, directOutput);
    const std::vector<Picture> threaded = RidePictures(folder, "threaded", {"-force-gfx-client", "-force-gfx-mt"}, threadedOutput);
    EXPECT_EQ(1u, CountOf(threadedOutput, "GfxDevice: creating device client; threaded=1")) << threadedOutput;
    ASSERT_FALSE(direct[1].pixels.empty());
    ASSERT_FALSE(threaded[1].pixels.empty());
    // The ride moves from one frame to the next: a picture of the frame before would not match.
    EXPECT_GT(DifferingShare(direct[0], direct[1]), 0.02f) << "the ride stands still between the frames";
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i == 0 ? kFirstPicture : kSecondPicture);
        EXPECT_LT(DifferingShare(direct[i], threaded[i]), 0.002f) << "the threaded picture is of another frame";
    }
}
} // namespace renderthreadpictures

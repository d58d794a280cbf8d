// Stereo through the device client: the stereo calls made through the client (with and without a
// render thread) reach the device's stereo as direct calls do, a mode equal to the current one
// sends nothing, and a device without compute or stereo gives a client without them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/Runtime/GfxDevice/threaded/LoggingGfxDevice.h"

namespace
{
class StereoLoggingDevice : public LoggingGfxDevice
{
public:
    GfxDeviceStereo* GetStereo() override { return this; }
};

// Two eyes in stereo mode 1, a repeated mode, a VR event, and back to mode 0.
void RunStereoFrame(GfxDeviceStereo& stereo)
{
    stereo.SetStereoMode(1);
    stereo.SetStereoTarget(0);
    stereo.SetStereoTarget(1);
    stereo.SetStereoMode(1);
    stereo.NotifyVRDevice(7, 3);
    stereo.SetStereoMode(0);
}

std::vector<std::string> StereoCalls(const std::vector<std::string>& log)
{
    std::vector<std::string> calls;
    for (const std::string& call : log)
        if (call.rfind("SetStereo", 0) == 0 || call.rfind("NotifyVRDevice", 0) == 0)
            calls.push_back(call);
    return calls;
}
} // namespace

TEST(GfxDeviceClientStereo, StereoThroughTheClientReachesTheDeviceAndAnUnchangedModeSendsNothing)
{
    const std::vector<std::string> expected{"SetStereoMode 1", "SetStereoTarget 0", "SetStereoTarget 1",
                                            "NotifyVRDevice 7 3", "SetStereoMode 0"};
    for (bool threaded : {false, true})
    {
        StereoLoggingDevice* real = VORNA_NEW(StereoLoggingDevice, kMemGfxDevice)();
        LoggingClientPointer client = MakeClientOver(real, threaded);
        ASSERT_NE(nullptr, client);
        GfxDeviceStereo* stereo = client->GetStereo();
        ASSERT_NE(nullptr, stereo);
        EXPECT_NE(static_cast<GfxDeviceStereo*>(real), stereo);
        RunStereoFrame(*stereo);
        client->FinishCommands();
        EXPECT_EQ(expected, StereoCalls(real->log)) << "threaded " << threaded;
    }
}

TEST(GfxDeviceClientStereo, ADeviceWithoutComputeOrStereoGivesAClientWithoutThem)
{
    struct PlainDevice : LoggingGfxDevice
    {
        GfxDeviceCompute* GetCompute() override { return nullptr; }
        GfxDeviceStereo* GetStereo() override { return nullptr; }
    };
    PlainDevice* real = VORNA_NEW(PlainDevice, kMemGfxDevice)();
    LoggingClientPointer client = MakeClientOver(real, true);
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(nullptr, client->GetCompute());
    EXPECT_EQ(nullptr, client->GetStereo());
}

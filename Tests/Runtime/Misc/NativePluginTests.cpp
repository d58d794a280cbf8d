// Native plug-ins linked into the program: the interface registry and its graphics interface,
// the device-event callbacks, and a test plug-in that hears the device's events and render
// events in order, each render event bracketed by the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/NativePluginRegistry.h"
#include "Runtime/Misc/NativePluginList.h"

namespace
{
std::vector<std::string> s_Events;

// A device that stands in for OpenGL ES 3 and logs the brackets around plug-in calls.
class PluginTestDevice : public GfxDeviceNull
{
public:
    PluginTestDevice() : GfxDeviceNull(kGfxRendererOpenGLES3x) {}
    void BeforePluginEvent() override { s_Events.push_back("before"); }
    void AfterPluginEvent() override { s_Events.push_back("after"); }
};

// The linked test plug-in: it finds the graphics interface through the registry, as a
// plug-in does at load, and records what reaches it.
NativePluginGraphicsInterface* s_Graphics = nullptr;

void PluginDeviceCallback(int32_t eventType)
{
    s_Events.push_back("callback " + std::to_string(eventType) + " renderer " + std::to_string(s_Graphics->getRenderer()));
}
void PluginDeviceEvent(int renderer, int eventType)
{
    s_Events.push_back("device event " + std::to_string(eventType) + " renderer " + std::to_string(renderer));
}
void PluginRenderEvent(int eventId)
{
    s_Events.push_back("render " + std::to_string(eventId));
}
int TestPluginAudioQuery(void*)
{
    return 0;
}
int OtherPluginAudioQuery(void*)
{
    return 0;
}

// What the graphics interface answers before any test of the program has made a device
// announce itself (tests run in any order, and the answer stays with the last device).
int32_t s_RendererAtStart = -1;
class RendererAtStartRecorder : public testing::Environment
{
    void SetUp() override
    {
        auto* graphics = static_cast<NativePluginGraphicsInterface*>(
            GetNativePluginRegistry()->getInterface(kNativePluginGraphicsInterfaceId));
        s_RendererAtStart = graphics != nullptr ? graphics->getRenderer() : -1;
    }
};
testing::Environment* const s_RendererAtStartRecorder = testing::AddGlobalTestEnvironment(new RendererAtStartRecorder);

class NativePluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Events.clear();
        s_Graphics = static_cast<NativePluginGraphicsInterface*>(
            GetNativePluginRegistry()->getInterface(kNativePluginGraphicsInterfaceId));
        ASSERT_NE(nullptr, s_Graphics);
        NativePluginRecord record;
        record.deviceEvent = &PluginDeviceEvent;
        record.renderEvent = &PluginRenderEvent;
        record.audioEffectQuery = &TestPluginAudioQuery;
        RegisterNativePlugin(record);
        // A second plug-in without a render event is skipped by render events.
        NativePluginRecord other;
        other.audioEffectQuery = &OtherPluginAudioQuery;
        RegisterNativePlugin(other);
    }
    void TearDown() override
    {
        UnregisterNativePlugin(&TestPluginAudioQuery);
        UnregisterNativePlugin(&OtherPluginAudioQuery);
    }
};

TEST_F(NativePluginTest, TheRegistryKeepsTheFirstPointerAndAnswersNullForUnknownIdentifiers)
{
    NativePluginRegistry* registry = GetNativePluginRegistry();
    int first = 1, second = 2;
    const NativePluginInterfaceId id = {0x1234, 0x5678};
    registry->registerInterface(id, &first);
    registry->registerInterface(id, &second);
    EXPECT_EQ(&first, registry->getInterface(id));
    // Ordered by both values: identifiers sharing one value stay apart.
    EXPECT_EQ(nullptr, registry->getInterface(NativePluginInterfaceId{0x1234, 0x5679}));
    EXPECT_EQ(nullptr, registry->getInterface(NativePluginInterfaceId{0x5678, 0x1234}));
    EXPECT_EQ(nullptr, registry->getInterface(NativePluginInterfaceId{0, 0}));
}

TEST_F(NativePluginTest, UnregisteringTheMiddleOfThreeCallbacksKeepsTheOthersInOrder)
{
    static std::vector<int> calls;
    calls.clear();
    NativePluginDeviceEventCallback a = [](int32_t) { calls.push_back(1); };
    NativePluginDeviceEventCallback b = [](int32_t) { calls.push_back(2); };
    NativePluginDeviceEventCallback c = [](int32_t) { calls.push_back(3); };
    s_Graphics->registerDeviceEventCallback(a);
    s_Graphics->registerDeviceEventCallback(b);
    s_Graphics->registerDeviceEventCallback(c);
    s_Graphics->unregisterDeviceEventCallback(b);
    GfxDeviceEventCallbacks::Invoke(kGfxRendererNull, kGfxDeviceEventShutdown);
    s_Graphics->unregisterDeviceEventCallback(a);
    s_Graphics->unregisterDeviceEventCallback(c);
    EXPECT_EQ((std::vector<int>{1, 3}), calls);
}

TEST_F(NativePluginTest, APluginHearsTheDeviceEventsAndBracketedRenderEventsInOrder)
{
    EXPECT_EQ(int32_t(kGfxRendererNull), s_RendererAtStart);
    s_Graphics->registerDeviceEventCallback(&PluginDeviceCallback);
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    {
        PluginTestDevice device;
        EXPECT_EQ(int32_t(kGfxRendererOpenGLES3x), s_Graphics->getRenderer());
        InstallGfxDevice(&device);
        device.SendPluginDeviceEvent(7);
        InstallGfxDevice(previous);
        // Without a device nothing is sent.
        if (previous == nullptr)
            SendNativePluginRenderEvent(8);
    }
    s_Graphics->unregisterDeviceEventCallback(&PluginDeviceCallback);
    EXPECT_EQ((std::vector<std::string>{"callback 0 renderer 11", "device event 0 renderer 11", "before", "render 7", "after",
                                        "callback 1 renderer 11", "device event 1 renderer 11"}),
              s_Events);
}
} // namespace

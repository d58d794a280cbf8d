// Native plug-ins linked into the program: the interface registry and its graphics interface,
// the device-event callbacks, a test plug-in that hears the device's events and render events
// in order, each render event bracketed by the device, and the Metal interface, which answers
// none on devices without Metal objects and reaches them on a device that has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceEventCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/MetalPluginInterface.h"
#include "Runtime/GfxDevice/NativePluginRegistry.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Misc/NativePluginList.h"

namespace
{
std::vector<std::string> s_Events;

// A device that stands in for OpenGL ES 3 and logs the brackets around plug-in calls.
class PluginTestDevice : public GfxDeviceNull
{
public:
    PluginTestDevice() : GfxDeviceNull(GfxDeviceRenderer::OpenGLES3x) {}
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
    GfxDeviceEventCallbacks::Invoke(GfxDeviceRenderer::Null, kGfxDeviceEventShutdown);
    s_Graphics->unregisterDeviceEventCallback(a);
    s_Graphics->unregisterDeviceEventCallback(c);
    EXPECT_EQ((std::vector<int>{1, 3}), calls);
}

TEST_F(NativePluginTest, APluginHearsTheDeviceEventsAndBracketedRenderEventsInOrder)
{
    EXPECT_EQ(int32_t(GfxDeviceRenderer::Null), s_RendererAtStart);
    s_Graphics->registerDeviceEventCallback(&PluginDeviceCallback);
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    {
        PluginTestDevice device;
        EXPECT_EQ(int32_t(GfxDeviceRenderer::OpenGLES3x), s_Graphics->getRenderer());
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
MetalPluginInterface* FindMetalInterface()
{
    return static_cast<MetalPluginInterface*>(GetNativePluginRegistry()->getInterface(kMetalPluginInterfaceId));
}

// Every entry of the table, called as a plug-in calls them (the texture entries about the
// back-end surface of the render buffer): the eight answers, the end entry having none.
std::vector<const void*> CallEveryMetalEntry(MetalPluginInterface& metal, RenderSurfaceBase* renderBuffer)
{
    std::vector<const void*> answers = {metal.getBundle(), metal.getDevice(), metal.getCommandBuffer(), metal.getRenderEncoder()};
    metal.endRenderEncoder();
    RenderSurfaceBase* backend = metal.getBackendSurface(renderBuffer);
    answers.push_back(backend);
    answers.push_back(metal.getSurfaceTexture(backend));
    answers.push_back(metal.getResolveTexture(backend));
    answers.push_back(metal.getStencilTexture(backend));
    return answers;
}

TEST_F(NativePluginTest, TheMetalInterfaceIsRegisteredAtStartUpAndAnswersNoneWithoutMetal)
{
    MetalPluginInterface* metal = FindMetalInterface();
    ASSERT_NE(nullptr, metal);
    RenderSurfaceBase surface{};
    const std::vector<const void*> none(8, nullptr);
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(nullptr);
    EXPECT_EQ(none, CallEveryMetalEntry(*metal, &surface)) << "without any device";
    GfxDeviceNull nullDevice;
    PluginTestDevice glesStandIn;
    for (GfxDevice* device : {static_cast<GfxDevice*>(&nullDevice), static_cast<GfxDevice*>(&glesStandIn)})
    {
        InstallGfxDevice(device);
        EXPECT_EQ(none, CallEveryMetalEntry(*metal, &surface)) << int32_t(device->GetRenderer());
    }
    InstallGfxDevice(previous);
}

// A device with Metal objects: distinct stand-in objects show that each entry reaches its own
// member, in the table's order, and the end entry reaches the device once.
std::vector<std::string> s_MetalCalls;
char s_MetalObjects[7];
RenderSurfaceBase s_BackendSurface{};

class MetalObjectsDevice : public GfxDeviceNull, public MetalPluginObjects
{
public:
    MetalObjectsDevice() : GfxDeviceNull(GfxDeviceRenderer::Null) {}
    MetalPluginObjects* GetMetalPluginObjects() override { return this; }
    void* GetBundle() override { return &s_MetalObjects[0]; }
    void* GetDevice() override { return &s_MetalObjects[1]; }
    void* GetCommandBuffer() override { return &s_MetalObjects[2]; }
    void* GetRenderEncoder() override { return &s_MetalObjects[3]; }
    void EndRenderEncoder() override { s_MetalCalls.push_back("end"); }
    RenderSurfaceBase* GetBackendSurface(RenderSurfaceBase* buffer) override
    {
        s_MetalCalls.push_back(buffer->isColor ? "backend of colour" : "backend of depth");
        return &s_BackendSurface;
    }
    void* GetSurfaceTexture(RenderSurfaceBase* surface) override { return surface == &s_BackendSurface ? &s_MetalObjects[4] : nullptr; }
    void* GetResolveTexture(RenderSurfaceBase* surface) override { return surface == &s_BackendSurface ? &s_MetalObjects[5] : nullptr; }
    void* GetStencilTexture(RenderSurfaceBase* surface) override { return surface == &s_BackendSurface ? &s_MetalObjects[6] : nullptr; }
};

// The linked test plug-in: from its render callback, on the device's thread, it asks the Metal
// table for the encoder and the surface textures of what the engine renders into.
std::vector<const void*> s_PluginMetalAnswers;
void MetalPluginRenderEvent(int)
{
    MetalPluginInterface* metal = FindMetalInterface();
    RenderSurfaceBase* backend = metal->getBackendSurface(&s_BackendSurface);
    s_PluginMetalAnswers = {metal->getRenderEncoder(), backend, metal->getSurfaceTexture(backend)};
}
int MetalPluginAudioQuery(void*)
{
    return 0;
}
// What the plug-in got from one render event sent through the device.
std::vector<const void*> MetalAnswersOfTheLinkedPlugin(GfxDevice& device)
{
    s_PluginMetalAnswers.clear();
    NativePluginRecord record;
    record.renderEvent = &MetalPluginRenderEvent;
    record.audioEffectQuery = &MetalPluginAudioQuery;
    RegisterNativePlugin(record);
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    device.SendPluginDeviceEvent(5);
    InstallGfxDevice(previous);
    UnregisterNativePlugin(&MetalPluginAudioQuery);
    return s_PluginMetalAnswers;
}

TEST_F(NativePluginTest, OnADeviceWithMetalObjectsEachEntryReachesItsOwn)
{
    s_MetalCalls.clear();
    MetalObjectsDevice device;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    RenderSurfaceBase colour{};
    colour.isColor = 1;
    const std::vector<const void*> answers = CallEveryMetalEntry(*FindMetalInterface(), &colour);
    const std::vector<const void*> expected = {&s_MetalObjects[0], &s_MetalObjects[1], &s_MetalObjects[2], &s_MetalObjects[3],
                                               &s_BackendSurface,  &s_MetalObjects[4], &s_MetalObjects[5], &s_MetalObjects[6]};
    EXPECT_EQ(expected, answers);
    EXPECT_EQ((std::vector<std::string>{"end", "backend of colour"}), s_MetalCalls);

    InstallGfxDevice(previous);
    EXPECT_EQ((std::vector<const void*>{&s_MetalObjects[3], &s_BackendSurface, &s_MetalObjects[4]}), MetalAnswersOfTheLinkedPlugin(device));
}

TEST_F(NativePluginTest, TheLinkedPluginGetsNoneFromTheMetalInterfaceOnAnotherDevice)
{
    PluginTestDevice device;
    EXPECT_EQ((std::vector<const void*>{nullptr, nullptr, nullptr}), MetalAnswersOfTheLinkedPlugin(device));
}
} // namespace

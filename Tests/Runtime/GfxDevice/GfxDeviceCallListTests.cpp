// The device-call list against its expansions. A device made from the list that forwards every
// call to another device (the shape of a recording client's forwarding path) compiles only when
// each entry names a virtual operation of the interface with those parameters and arguments, and
// is abstract when the list misses a pure one; the list's names and kinds keep the rules a
// command stream and its replay rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
class ForwardingGfxDevice final : public GfxDevice
{
public:
    explicit ForwardingGfxDevice(GfxDevice& target) : GfxDevice(target.GetRenderer()), m_Target(target) {}

#define GFX_DEVICE_CALL(kind, implementation, returnType, name, parameters, arguments) \
    returnType name parameters override { return m_Target.name arguments; }
#define GFX_DEVICE_COMPUTE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_DEVICE_CALL

private:
    GfxDevice& m_Target;
};

struct CallEntry
{
    const char* name;
    GfxDeviceCallKind kind;
    bool returnsValue;
};

#define GFX_DEVICE_COMPUTE_CALL(kind, returnType, name, parameters, arguments) \
    {#name, GfxDeviceCallKind::kind, !std::is_void_v<returnType>},
#define GFX_DEVICE_CALL(kind, implementation, returnType, name, parameters, arguments) \
    GFX_DEVICE_COMPUTE_CALL(kind, returnType, name, parameters, arguments)
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_COMPUTE_CALL
const CallEntry kCalls[] = {
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
};
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_CALL
#undef GFX_DEVICE_COMPUTE_CALL

const CallEntry* FindCall(const std::string& name)
{
    for (const CallEntry& call : kCalls)
        if (name == call.name)
            return &call;
    return nullptr;
}

TEST(GfxDeviceCallList, ADeviceMadeFromTheListForwardsCallsAndAnswersToItsTarget)
{
    RecordingGfxDevice target;
    ForwardingGfxDevice device(target);
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    device.Clear(1, color, 1.0f, 3);
    device.SetViewport(GfxRectInt{1, 2, 30, 40});
    device.SetWireframe(true);
    RenderSurfaceBase* surface = nullptr;
    device.DiscardContents(surface);

    EXPECT_EQ(std::vector<std::string>{"Clear 1 3"}, target.calls);
    EXPECT_EQ(0.75f, target.lastClearColor[2]);
    const GfxRectInt viewport = device.GetViewport();
    EXPECT_EQ(30, viewport.width);
    EXPECT_EQ(40, target.GetViewport().height);
    EXPECT_TRUE(device.GetWireframe());
    EXPECT_EQ(target.CreateBlendState(BlendStateDesc{}), device.CreateBlendState(BlendStateDesc{}));
}

TEST(GfxDeviceCallList, EveryCallHasOneNameAndOnlyCallsWithoutAResultAreQueued)
{
    std::set<std::string> names;
    for (const CallEntry& call : kCalls)
    {
        EXPECT_TRUE(names.insert(call.name).second) << call.name << " is listed twice";
        EXPECT_FALSE(call.returnsValue && call.kind == GfxDeviceCallKind::Queued) << call.name << " is queued but returns a value";
    }
}

// Read-backs, waits and program creation block; creation that the client answers with its own
// handle does not; getters are answered from the calling side.
TEST(GfxDeviceCallList, ResultsAndWaitsAreClassifiedAsTheClientRunsThem)
{
    const struct
    {
        const char* name;
        GfxDeviceCallKind kind;
    } cases[] = {
        {"ReadPixelsToImage", GfxDeviceCallKind::Sync},     {"CaptureScreenshot", GfxDeviceCallKind::Sync},
        {"FinishCommands", GfxDeviceCallKind::Sync},        {"NewGpuProgram", GfxDeviceCallKind::Sync},
        {"WaitOnCPUFence", GfxDeviceCallKind::Sync},        {"TakeContextOwnership", GfxDeviceCallKind::Sync},
        {"ReadComputeBuffer", GfxDeviceCallKind::Sync},     {"IsDeviceUsable", GfxDeviceCallKind::Sync},
        {"CreateBlendState", GfxDeviceCallKind::Handle},    {"NewVertexBuffer", GfxDeviceCallKind::Handle},
        {"AllocateSurfaceRecord", GfxDeviceCallKind::Handle}, {"CreateColorSurfaceBackend", GfxDeviceCallKind::Handle},
        {"IssueCPUFence", GfxDeviceCallKind::Handle},       {"GetViewport", GfxDeviceCallKind::Local},
        {"BeginBufferWrite", GfxDeviceCallKind::Local},     {"NewTextureId", GfxDeviceCallKind::Local},
        {"Clear", GfxDeviceCallKind::Queued},               {"SetRenderTargets", GfxDeviceCallKind::Queued},
        {"ReleaseSharedTextureData", GfxDeviceCallKind::Queued},
    };
    for (const auto& c : cases)
    {
        const CallEntry* call = FindCall(c.name);
        ASSERT_NE(nullptr, call) << c.name;
        EXPECT_EQ(int(c.kind), int(call->kind)) << c.name;
    }
}
}

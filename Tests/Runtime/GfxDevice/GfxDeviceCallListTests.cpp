// The device-call list against its expansions. A device made from the list that forwards every
// call to another device (the shape of a recording client's forwarding path) compiles only when
// each entry names a virtual operation of the interface with those parameters and arguments, and
// is abstract when the list misses a pure one; a device made from it that records the queued calls
// and replays them before any other call draws what direct calls draw; the list's names and kinds
// keep the rules a command stream and its replay rely on.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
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

#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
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

// The parameters of a device call as a recorded call keeps them: values copied, references kept
// (the callers' objects outlive the replay in these tests).
template <class T>
using Recorded = std::conditional_t<std::is_reference_v<T>, std::reference_wrapper<std::remove_reference_t<T>>, std::decay_t<T>>;

template <class>
struct CallSignature;
template <class R, class... A>
struct CallSignature<R (GfxDevice::*)(A...)>
{
    using Arguments = std::tuple<Recorded<A>...>;
};
template <class R, class... A>
struct CallSignature<R (GfxDevice::*)(A...) const>
{
    using Arguments = std::tuple<Recorded<A>...>;
};

// Queued calls wait in a list; every other call replays the list in order first, then runs.
class ReplayingGfxDevice final : public GfxDevice
{
    // A queued call joins the list; any other call first replays the list on the target.
    template <GfxDeviceCallKind kind, class R, class Call, class... A>
    R Run(Call call, std::tuple<A&...> arguments) const
    {
        if constexpr (kind == GfxDeviceCallKind::Queued)
        {
            typename CallSignature<Call>::Arguments recorded = std::apply(
                [](A&... values) { return typename CallSignature<Call>::Arguments(values...); }, arguments);
            m_Pending.push_back([call, recorded](GfxDevice& device) mutable {
                std::apply([&](auto&... values) { (device.*call)(values...); }, recorded);
            });
        }
        else
        {
            std::vector<std::function<void(GfxDevice&)>> pending;
            pending.swap(m_Pending);
            for (std::function<void(GfxDevice&)>& replay : pending)
                replay(m_Target);
            return std::apply([&](A&... values) -> R { return (m_Target.*call)(values...); }, arguments);
        }
    }

public:
    explicit ReplayingGfxDevice(GfxDevice& target) : GfxDevice(target.GetRenderer()), m_Target(target) {}
    size_t PendingCount() const { return m_Pending.size(); }

#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    returnType name parameters override                                                \
    {                                                                                  \
        return Run<GfxDeviceCallKind::kind, returnType>(&GfxDevice::name, std::forward_as_tuple arguments); \
    }
#define GFX_DEVICE_COMPUTE_CALL GFX_DEVICE_IGNORE_CALL
#define GFX_DEVICE_STEREO_CALL GFX_DEVICE_IGNORE_CALL
#include "Runtime/GfxDevice/GfxDeviceCalls.inc"
#undef GFX_DEVICE_STEREO_CALL
#undef GFX_DEVICE_COMPUTE_CALL
#undef GFX_DEVICE_CALL

private:
    GfxDevice& m_Target;
    // Recorded by const calls too (they replay it before they answer).
    mutable std::vector<std::function<void(GfxDevice&)>> m_Pending;
};

struct CallEntry
{
    const char* name;
    GfxDeviceCallKind kind;
    bool returnsValue;
};

#define GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments) \
    {#name, GfxDeviceCallKind::kind, !std::is_void_v<returnType>},
#define GFX_DEVICE_CALL(kind, command, implementation, returnType, name, parameters, arguments) \
    GFX_DEVICE_COMPUTE_CALL(kind, command, returnType, name, parameters, arguments)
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
    device.Clear(GfxClearFlags::Color, color, 1.0f, 3);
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

// The same calls direct and through the replaying device: nothing reaches its target before a call
// that answers, and then the target's log and state are the direct device's.
TEST(GfxDeviceCallList, QueuedCallsRecordedFromTheListReplayInOrderBeforeACallThatAnswers)
{
    RecordingGfxDevice direct;
    RecordingGfxDevice target;
    ReplayingGfxDevice replaying(target);
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (GfxDevice* device : {static_cast<GfxDevice*>(&direct), static_cast<GfxDevice*>(&replaying)})
    {
        device->SetViewport(GfxRectInt{1, 2, 30, 40});
        device->SetScissorRect(GfxRectInt{3, 4, 10, 20});
        device->Clear(GfxClearFlags::All, color, 1.0f, 5);
        device->DisableScissor();
        device->SetWindingFlip(true);
        device->SetStencilState(nullptr, 9);
    }
    EXPECT_EQ(6u, replaying.PendingCount());
    EXPECT_TRUE(target.calls.empty());

    EXPECT_FALSE(replaying.IsScissorEnabled());
    EXPECT_EQ(0u, replaying.PendingCount());
    EXPECT_EQ(direct.calls, target.calls);
    EXPECT_EQ(3, target.lastClearScissor.x);
    EXPECT_EQ(0.5f, target.lastClearColor[1]);
    EXPECT_EQ(40, replaying.GetViewport().height);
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

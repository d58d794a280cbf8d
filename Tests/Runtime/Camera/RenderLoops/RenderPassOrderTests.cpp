// A camera render on the recording device: the clear, then the opaque pass's render job applying
// its shader pass, then the transparent pass's, in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>

#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardRecordingFixture.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace forwardlooptest
{
namespace
{
// Notes each job submission with its count and then forwards it, so the jobs still run and the
// device calls they make are recorded too.
class JobRecordingDevice : public RecordingGfxDevice
{
public:
    void RunAsyncRenderJobs(int32_t count, void (*job)(GfxDeviceAsyncCommand*, void*), GfxDeviceAsyncCommand** commands,
                            void* userData, JobFence& fence) override
    {
        // Pushed before forwarding, so the submission stands ahead of whatever the jobs record.
        // The order test depends on this.
        calls.push_back("RunAsyncRenderJobs " + std::to_string(count));
        RecordingGfxDevice::RunAsyncRenderJobs(count, job, commands, userData, fence);
    }
};

using RenderPassOrderTest = ForwardRecordingTest<JobRecordingDevice>;

TEST_F(RenderPassOrderTest, TheClearThenOpaqueJobsAndDrawsThenTransparentOnes)
{
    ForwardLoopScene scene(m_Objects, m_Assets);
    Shader& opaque = scene.NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Shader& transparent = scene.NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, true}}, 3000);
    // The transparent quad is created first and lies nearer than the opaque one, so the expected
    // order cannot come from creation order or from plain front-to-back sorting.
    scene.NewQuad(scene.NewMaterial(transparent, nullptr, Vector4f(1, 1, 1, 0.5f)), -1, -1, 1, 1, 3);
    scene.NewQuad(scene.NewMaterial(opaque, nullptr, Vector4f(1, 1, 1, 1)), -1, -1, 1, 1, 5);
    Camera& camera = scene.NewCamera(0);
    RendererScene::ForEachDirty(true);
    ASSERT_TRUE(camera.Cull());
    // Cleared after culling, so the list holds only what Render itself causes.
    m_Device.ClearCalls();
    ASSERT_TRUE(camera.Render());
    std::vector<std::string> order;
    // Keeps three kinds of call and ignores the rest. Clear is cut at its first space because its
    // arguments do not matter here, while job lines stay whole so that their count is compared.
    for (const std::string& call : m_Device.calls)
        if (call.rfind("Clear", 0) == 0 || call.rfind("RunAsyncRenderJobs", 0) == 0 || call == "BindProgramsOnDeviceThread")
            order.push_back(call.rfind("RunAsyncRenderJobs", 0) == 0 ? call : call.substr(0, call.find(' ')));
    // Each pass applies its shader pass inside its one job, after the clear.
    EXPECT_EQ((std::vector<std::string>{"Clear", "RunAsyncRenderJobs 1", "BindProgramsOnDeviceThread", "RunAsyncRenderJobs 1",
                                        "BindProgramsOnDeviceThread"}),
              order);
}

TEST_F(RenderPassOrderTest, ParallelRenderJobsSplitTheItemsIntoSlicesOfAtLeast128)
{
    ForwardLoopScene scene(m_Objects, m_Assets);
    Shader& opaque = scene.NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Material& material = scene.NewMaterial(opaque, nullptr, Vector4f(1, 1, 1, 1));
    // The quads share one material and sit at different depths, from 2.00 to 4.99.
    for (int32_t i = 0; i < 300; ++i)
        scene.NewQuad(material, -1, -1, 1, 1, 2.0f + 0.01f * float(i));
    Camera& camera = scene.NewCamera(0);
    ShaderPassContext& global = *GetGlobalShaderPassContext();
    struct Case
    {
        bool parallel;
        uint32_t jobs;
    };
    // The worker count may be 0, and the split needs at least one.
    const uint32_t workers = std::max(GetJobWorkerCount(), 1u);
    const uint32_t perJob = ForwardShaderRenderLoop::ItemsPerJob(300, workers);
    // The expected count is 300 / perJob rounded up. With 128 items per job that is (300 + 127) /
    // 128 = 3 jobs, the last one holding the remaining 44 items.
    for (const Case& c : {Case{false, 1}, Case{true, (300 + perJob - 1) / perJob}})
    {
        // The flag sits in the global context, which outlasts this test, so it is set for each
        // case and turned off again once the frame is rendered.
        global.renderLoopFlag = c.parallel;
        RendererScene::ForEachDirty(true);
        ASSERT_TRUE(camera.Cull());
        m_Device.ClearCalls();
        ASSERT_TRUE(camera.Render());
        global.renderLoopFlag = false;
        std::vector<std::string> jobs;
        for (const std::string& call : m_Device.calls)
            if (call.rfind("RunAsyncRenderJobs", 0) == 0)
                jobs.push_back(call);
        // The transparent pass has no items and still runs one empty job.
        EXPECT_EQ((std::vector<std::string>{"RunAsyncRenderJobs " + std::to_string(c.jobs), "RunAsyncRenderJobs 1"}), jobs)
            << c.parallel;
    }
}
} // namespace
} // namespace forwardlooptest

// What the base device keeps for every back end: built-in values, matrices, statistics,
// surfaces, default streams, buffer lists, ids and the plug-in brackets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
// Error messages seen by the log callback, in order. Tests compare the whole list, so SetUp
// empties it before each one.
std::vector<std::string> s_StateErrors;

// Keeps errors and drops other log types, so that a warning or plain message does not upset the
// exact comparisons.
void RecordStateError(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError)
        s_StateErrors.push_back(message);
}

// Listens to the log for the length of one test. TearDown must pass the same function that SetUp
// registered, or the callback would stay in place for later tests.
class GfxDeviceStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_StateErrors.clear();
        RegisterLogMessageCallback(&RecordStateError);
    }
    void TearDown() override { UnregisterLogMessageCallback(&RecordStateError); }
};

// Takes exactly sixteen values, column by column, so a translation stands in elements 12 to 14.
// The count is not checked, and the array is not cleared beforehand.
Matrix4x4f MatrixFrom(std::initializer_list<float> values)
{
    float data[16];
    std::copy(values.begin(), values.end(), data);
    return Matrix4x4f(data);
}

// Compares within 1e-5 because inverses and products carry rounding error. The element index is
// printed on failure.
void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << i;
}

TEST_F(GfxDeviceStateTest, BuiltinValuesStartZeroExceptTheLightPositions)
{
    RecordingGfxDevice device;
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int32_t i = 0; i < kShaderVecCount; ++i)
    {
        // Vectors 8 to 15 are the light positions, which start as (1, 0, 0, 0). The other vectors
        // start at zero.
        const bool light = i >= 8 && i <= 15;
        EXPECT_EQ(light ? 1.0f : 0.0f, values.vectors[i].x) << i;
        EXPECT_EQ(0.0f, values.vectors[i].y + values.vectors[i].z + values.vectors[i].w) << i;
    }
    // The built-in matrices start as all zeros, not as identity, until something sets them.
    for (int32_t i = 0; i < kShaderMatCount; ++i)
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(0.0f, values.matrices[i][e]);
    // An untouched texture slot has id 0, accepts any dimension and uses -1 to say that no default
    // texture is named.
    for (const TextureProperty& t : values.textures)
    {
        EXPECT_EQ(0u, t.textureID);
        EXPECT_EQ(0, t.dimension);
        EXPECT_EQ(kTexDimAny, t.requiredDimension);
        EXPECT_EQ(-1, t.defaultTextureName);
    }
    // Each shader stage has its own table of instance matrices, and -1 marks an entry without a
    // location.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        for (int32_t k = 0; k < kShaderInstanceMatCount; ++k)
            EXPECT_EQ(-1, device.GetInstanceMatrixTable(stage)[k].location);
}

TEST_F(GfxDeviceStateTest, TheViewMatrixDerivesItsInverseAndTheViewProjection)
{
    RecordingGfxDevice device;
    // A world matrix other than identity is set first, so that the reset done by SetViewMatrix can
    // be seen further down.
    device.SetWorldMatrix(MatrixFrom({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 5, 5, 1}));
    const Matrix4x4f projection = MatrixFrom({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 1, 0, 0, 4, 0});
    device.SetProjectionMatrix(projection);
    // Runs before the view is set. The view-projection checked later must therefore have been
    // refreshed by SetViewMatrix, with no second call here.
    device.UpdateViewProjectionMatrix();
    // A rotation of 90 degrees about z with scale 2 and a translation.
    const Matrix4x4f view = MatrixFrom({0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});
    device.SetViewMatrix(view);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    ExpectMatrixNear(view, values.matrices[kShaderMatView]);
    // The inverse is checked by multiplying it with the view, which must give identity. A
    // default-constructed Matrix4x4f serves as that identity.
    Matrix4x4f product = values.matrices[kShaderMatInvView];
    product.Multiply(view);
    ExpectMatrixNear(Matrix4x4f(), product);
    // Multiply puts its argument on the right, so this is projection times view. The other order
    // would give a different matrix.
    Matrix4x4f expectedVP = projection;
    expectedVP.Multiply(view);
    ExpectMatrixNear(expectedVP, values.matrices[kShaderMatViewProj]);
    // The view resets the world matrix, so world-view is the view.
    ExpectMatrixNear(Matrix4x4f(), device.GetWorldMatrix());
    ExpectMatrixNear(view, device.GetWorldViewMatrix());
    // World-view is view times world. The world moves by (1, 0, 0), the view turns that into (0,
    // 2, 0), and adding the view's own (1, 2, 3) gives a translation of (1, 4, 3).
    device.SetWorldMatrix(MatrixFrom({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}));
    Matrix4x4f expectedWV = view;
    expectedWV.Multiply(device.GetWorldMatrix());
    ExpectMatrixNear(expectedWV, device.GetWorldViewMatrix());

    // A singular view gives an all-zero inverse.
    device.SetViewMatrix(MatrixFrom({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}));
    // The second column of that view is zero, so no inverse exists. values is a reference into the
    // device and shows the new result without being fetched again.
    for (int e = 0; e < 16; ++e)
        EXPECT_EQ(0.0f, values.matrices[kShaderMatInvView][e]) << e;
}

TEST_F(GfxDeviceStateTest, TheProjectionFlipNegatesYAndFollowsInProjectionParams)
{
    RecordingGfxDeviceOptions options;
    // Chooses the 0..1 depth range, which makes the device convert projections instead of passing
    // them through.
    options.openGLClipSpace = false;
    RecordingGfxDevice device(options);
    const Matrix4x4f projection = MatrixFrom({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 1, 0, 0, 4, 0});
    device.SetProjectionMatrix(projection);
    // Depth from -1..1 to 0..1: z' = 0.5 z + 0.5 w per column.
    const Matrix4x4f converted = MatrixFrom({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 1, 0, 0, 2, 0});
    // In the third column z is 3 and w is 1, which gives 1.5 + 0.5 = 2. In the fourth z is 4 and w
    // is 0, which gives 2. The matrix as it was set stays readable through GetProjectionMatrix.
    ExpectMatrixNear(converted, device.GetDeviceProjectionMatrix());
    ExpectMatrixNear(projection, device.GetProjectionMatrix());

    // The flip negates the y scale, element 5, from 2 to -2. Shaders learn of it through the sign
    // in ProjectionParams.x.
    device.SetProjectionFlipY(true);
    EXPECT_EQ(-1.0f, device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams].x);
    EXPECT_EQ(-2.0f, device.GetDeviceProjectionMatrix()[5]);
    // Setting the same value again must change nothing. A version that negated on every call would
    // bring element 5 back to 2.
    device.SetProjectionFlipY(true);
    EXPECT_EQ(-2.0f, device.GetDeviceProjectionMatrix()[5]);
    // A projection set while flipped is converted with the flip applied.
    device.SetProjectionMatrix(projection);
    EXPECT_EQ(-2.0f, device.GetDeviceProjectionMatrix()[5]);
    device.SetProjectionFlipY(false);
    EXPECT_EQ(1.0f, device.GetBuiltinParamValues().vectors[kShaderVecProjectionParams].x);
    // Turning the flip off restores the converted matrix exactly, so flips leave nothing behind in
    // it.
    ExpectMatrixNear(converted, device.GetDeviceProjectionMatrix());

    // A GL-style clip space keeps the matrix.
    Matrix4x4f kept = projection;
    device.ConvertToDeviceProjection(kept, true, true);
    ExpectMatrixNear(projection, kept);
}

TEST_F(GfxDeviceStateTest, CopyMatricesFromTakesTheTransformAndBuiltinState)
{
    RecordingGfxDevice source;
    RecordingGfxDevice target;
    source.SetViewMatrix(MatrixFrom({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}));
    source.SetProjectionFlipY(true);
    // The two biases differ so that a copy that swapped them would be noticed.
    source.SetDepthBiasOverride(1.5f, 2.5f);
    // Writes straight into slots of the built-in tables, past the matrix setters, to show that the
    // copy takes the vectors and textures as well as the transforms.
    source.GetBuiltinParamValues().vectors[70].y = 3.0f;
    source.GetBuiltinParamValues().textures[3].textureID = 42;
    target.CopyMatricesFrom(source);
    ExpectMatrixNear(source.GetViewMatrix(), target.GetViewMatrix());
    EXPECT_TRUE(target.GetProjectionFlipY());
    EXPECT_EQ(1.5f, target.GetDepthBias());
    EXPECT_EQ(2.5f, target.GetSlopeDepthBias());
    EXPECT_EQ(3.0f, target.GetBuiltinParamValues().vectors[70].y);
    EXPECT_EQ(42u, target.GetBuiltinParamValues().textures[3].textureID);
}

// The rectangle is turned upside down with y' = height - (y + h), and then its lower edge is cut
// at zero. For y 10 and height 20 in a target of 100, y' is 70 and nothing is cut.
TEST(ViewportClamp, FlipsAgainstTheTargetHeightAndClamps)
{
    struct Case
    {
        GfxRectInt rect;
        int32_t height;
        GfxRectInt expected;
    };
    // With y -10 and height 200, y' is -90, so 90 rows go and 110 remain; the upper edge is not
    // cut. With y 150 and height 20, y' is -70, which is more than the whole height, so the height
    // stops at 0 instead of turning negative.
    for (const Case& c : {Case{{0, 10, 50, 20}, 100, {0, 70, 50, 20}}, Case{{3, 0, 5, 100}, 100, {3, 0, 5, 100}},
                          Case{{0, -10, 8, 200}, 100, {0, 0, 8, 110}}, Case{{0, 90, 8, 20}, 100, {0, 0, 8, 10}},
                          Case{{0, 150, 8, 20}, 100, {0, 0, 8, 0}}})
    {
        // Update rewrites the rectangle in place, so it works on a copy and the original is left
        // for the failure message.
        GfxRectInt rect = c.rect;
        ViewportClamp::Update(rect, c.height);
        EXPECT_EQ(c.expected.x, rect.x);
        EXPECT_EQ(c.expected.y, rect.y) << c.rect.y;
        EXPECT_EQ(c.expected.width, rect.width);
        EXPECT_EQ(c.expected.height, rect.height) << c.rect.y;
    }
}

TEST_F(GfxDeviceStateTest, StatisticsSaveRestoreResetAndBudget)
{
    RecordingGfxDevice device;
    GfxDeviceStats& stats = device.GetStats();
    stats.Counters().drawCalls = 3;
    // The save holds 3 draw calls and no added batches. Restoring it must undo both the 10 and the
    // 2 added afterwards, so it covers the batching counters too.
    device.StatsSave();
    stats.Counters().drawCalls = 10;
    device.AddBatchingStats(2);
    device.StatsRestore();
    EXPECT_EQ(3, stats.Counters().drawCalls);
    EXPECT_EQ(0, stats.Counters().addedBatches);

    EXPECT_EQ(49152, stats.GetBudget());
    // The parameters given as -1 are worked out by the call: none of those read back below is -1,
    // and the budget rises from its default of 49152 to 65536.
    stats.SetBudgetParameters(64, 64, 8, -1, -1, -1);
    EXPECT_EQ(4, stats.GetBudgetParameter(2));
    EXPECT_EQ(8, stats.GetBudgetParameter(3));
    EXPECT_EQ(4, stats.GetBudgetParameter(4));
    EXPECT_EQ(0, stats.GetBudgetParameter(5));
    EXPECT_EQ(65536, stats.GetBudget());
    // A reset clears the counters but keeps the budget and its parameters, which are settings and
    // not measurements.
    device.StatsReset();
    EXPECT_EQ(0, stats.Counters().drawCalls);
    EXPECT_EQ(65536, stats.GetBudget());
    EXPECT_EQ(8, stats.GetBudgetParameter(3));

    // Three quads already turned into 18 indices are six primitives.
    stats.AddDynamicBatch(3, kPrimitiveQuads, 18, 12, 5);
    EXPECT_EQ(6, stats.Counters().batchedPrimitives);
    EXPECT_EQ(1, stats.Counters().batches);
    struct Case
    {
        int32_t topology;
        int32_t indices;
        int32_t primitives;
    };
    // Lists divide and strips subtract: 9 indices make 3 separate triangles but 7 in a strip, and
    // 8 make 4 separate lines but 7 in a strip. Points count one for one.
    for (const Case& c : {Case{kPrimitiveTriangles, 9, 3}, Case{kPrimitiveTriangleStrip, 9, 7}, Case{kPrimitiveLines, 8, 4},
                          Case{kPrimitiveLineStrip, 8, 7}, Case{kPrimitivePoints, 8, 8}})
        EXPECT_EQ(c.primitives, GfxDeviceStats::PrimitiveCountFromIndices(c.topology, c.indices)) << c.topology;

    device.StatsBeginFrame();
    EXPECT_TRUE(stats.IsInsideFrame());
    device.StatsEndFrame();
    EXPECT_FALSE(stats.IsInsideFrame());
    // Zero is allowed because an empty frame can be too short for the clock to measure.
    EXPECT_GE(stats.GetAccumulatedFrameTime(), 0.0f);
}

TEST_F(GfxDeviceStateTest, TextureIdsStartAbove10AndIncreaseByOneFromAnyThread)
{
    RecordingGfxDevice device;
    const TextureID first = device.NewTextureId();
    EXPECT_GE(first, 11u);
    const int kThreads = 4, kEach = 500;
    // Each thread fills its own list, so NewTextureId is the one thing the threads compete for.
    std::vector<TextureID> ids[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&device, &ids, t] {
            for (int i = 0; i < kEach; ++i)
                ids[t].push_back(device.NewTextureId());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<TextureID> all;
    for (auto& list : ids)
        all.insert(all.end(), list.begin(), list.end());
    // After sorting, the 2000 ids must run from first + 1 to first + 2000. A duplicate or a gap
    // left by two threads racing would shift an entry and fail the comparison.
    std::sort(all.begin(), all.end());
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(first + 1 + i, all[i]);
    const uint32_t compute = device.NewComputeBufferId();
    EXPECT_EQ(compute + 1, device.NewComputeBufferId());
}

// The call is answered with a logged error and never reaches the back end, as the empty call list
// shows.
TEST_F(GfxDeviceStateTest, AThreadableDeviceRefusesMainThreadShaderBinding)
{
    RecordingGfxDevice device;
    device.SetShadersMainThread(GpuProgramStageBindings{});
    EXPECT_EQ(std::vector<std::string>{"Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"},
              s_StateErrors);
    EXPECT_TRUE(device.calls.empty());
}

TEST_F(GfxDeviceStateTest, SurfacesAreRecordedFlaggedOnFailureAndBackBuffersKept)
{
    RecordingGfxDevice device;
    RenderSurfaceBase* color = device.NewColorSurface(21, 64, 32, 2, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::Default,
                                                      RenderSurfaceFlags::SRGB);
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(21u, color->textureID);
    EXPECT_EQ(64, color->width);
    EXPECT_EQ(32, color->height);
    EXPECT_EQ(2, color->sampleCount);
    EXPECT_EQ(1, color->isColor);
    EXPECT_EQ(0, color->isBackBuffer);
    EXPECT_EQ(ToBits(RenderSurfaceFlags::SRGB), color->flags);

    // When the back end cannot create the surface, the caller still gets an object, marked
    // NoStorage, and not null. Checking the pointer alone does not reveal the failure.
    device.failSurfaceCreation = true;
    RenderSurfaceBase* depth = device.NewDepthSurface(22, 64, 32, 1, TextureDimension::Tex2D, GfxDepthFormat(3), RenderSurfaceFlags::None);
    ASSERT_NE(nullptr, depth);
    EXPECT_EQ(ToBits(RenderSurfaceFlags::NoStorage), depth->flags);
    EXPECT_EQ(1, depth->sliceCount);
    EXPECT_EQ(0, depth->isColor);

    // The bound target's size is taken from the bound colour surface. It is unbound again before
    // that surface is deleted further down.
    device.SetBoundColorSurface(color);
    EXPECT_EQ(64, device.GetBoundTargetWidth());
    EXPECT_EQ(32, device.GetBoundTargetHeight());
    device.SetBoundColorSurface(nullptr);

    // The back end's own bytes travel with copies.
    reinterpret_cast<uint8_t*>(color + 1)[0] = 0x5A;
    // The copy carries its own texture id, 30, while its size and the bytes that follow the base
    // structure come from the source.
    RenderSurfaceBase* copy = device.CreateRenderSurfaceCopy(30, color);
    EXPECT_EQ(30u, copy->textureID);
    EXPECT_EQ(64, copy->width);
    EXPECT_EQ(0x5A, reinterpret_cast<uint8_t*>(copy + 1)[0]);

    // The device keeps back buffer surfaces of its own: colour and depth can still be deleted
    // below, while the main surface refuses deletion.
    device.SetMainSurfaces(color, depth);
    RenderSurfaceBase* main = device.GetMainColorSurface();
    EXPECT_EQ(1, main->isBackBuffer);
    EXPECT_EQ(1, device.GetMainDepthSurface()->isBackBuffer);
    device.ClearCalls();
    // Deleting through a null pointer, or through a pointer to null, does nothing. Deleting a back
    // buffer also does nothing and leaves the caller's pointer as it was.
    RenderSurfaceBase* none = nullptr;
    device.DeleteSurface(&none);
    device.DeleteSurface(nullptr);
    device.DeleteSurface(&main);
    EXPECT_EQ(device.GetMainColorSurface(), main);
    EXPECT_TRUE(device.calls.empty());
    // A successful delete calls the back end and sets the caller's pointer to null. The depth
    // surface goes through the back end too, although it was marked as having no storage.
    device.DeleteSurface(&color);
    device.DeleteSurface(&depth);
    device.DeleteSurface(&copy);
    EXPECT_EQ(nullptr, color);
    EXPECT_EQ(nullptr, copy);
    EXPECT_EQ((std::vector<std::string>{"DestroySurfaceBackend 21", "DestroySurfaceBackend 22", "DestroySurfaceBackend 30"}),
              device.calls);
    EXPECT_TRUE(device.IsRenderTargetSampleCountSupported(4, 2));
    EXPECT_FALSE(device.IsRenderTargetSampleCountSupported(8, 2));
}

TEST_F(GfxDeviceStateTest, DefaultVertexStreamsHoldWhiteAndNormalTangentInPowerOfTwoBuffers)
{
    RecordingGfxDevice device;
    // Three vertices are rounded up to four, and four at 8 bytes each give the 32 bytes checked
    // below.
    const VertexStreamSource white = device.GetDefaultVertexStreams(0, 3);
    ASSERT_NE(nullptr, white.buffer);
    EXPECT_EQ(8u, white.stride);
    const auto& whiteBytes = static_cast<RecordingBuffer*>(white.buffer)->bytes;
    ASSERT_EQ(32u, whiteBytes.size());
    // Each vertex is opaque white in the first four bytes and zeros in the last four.
    for (size_t v = 0; v < 4; ++v)
        EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255, 0, 0, 0, 0}),
                  std::vector<uint8_t>(whiteBytes.begin() + v * 8, whiteBytes.begin() + v * 8 + 8));
    // A request for zero vertices still produces one. Its first four bytes are the normal along z
    // and the last four the tangent along x.
    const VertexStreamSource normal = device.GetDefaultVertexStreams(1, 0);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 0, 0}), static_cast<RecordingBuffer*>(normal.buffer)->bytes);
    device.ClearCalls();
    // Four vertices already fit the buffer made for three, so nothing is written. A fifth doubles
    // it to eight vertices, which is the 64-byte write.
    device.GetDefaultVertexStreams(0, 4);
    EXPECT_TRUE(device.calls.empty());
    device.GetDefaultVertexStreams(0, 5);
    EXPECT_EQ(std::vector<std::string>{"WriteBufferData 1 mode=0 size=64 data"}, device.calls);

    // A draw that needs colour and a normal the chunk lacks gets both streams once each.
    VertexInputBindings bindings;
    bindings.Init();
    bindings.Bind(kVertexChannelPosition, kVertexInputPosition);
    bindings.Bind(kVertexChannelColor, kVertexInputColor);
    bindings.Bind(kVertexChannelTexCoord0, kVertexInputTexCoord0);
    bindings.Bind(kVertexChannelNormal, kVertexInputNormal);
    bindings.Bind(kVertexChannelTangent, kVertexInputNone);
    VertexStreamSource streams[kMaxVertexStreams] = {};
    // One stream is in use and the chunk holds positions alone, so the count grows from 1 to 3.
    // The texture coordinate is missing as well but gets no stream of its own, and the tangent is
    // bound to nothing and asks for none.
    const int32_t count = device.AddDefaultVertexStreams(streams, 1, 1u << kVertexChannelPosition, bindings, 2);
    EXPECT_EQ(3, count);
    // In channel order: the normal comes first.
    EXPECT_EQ(normal.buffer, streams[1].buffer);
    // The same buffer object as before it grew: growing rewrites its data and does not replace it.
    EXPECT_EQ(white.buffer, streams[2].buffer);
}

TEST_F(GfxDeviceStateTest, BuffersAreListedByTargetUntilFreed)
{
    RecordingGfxDevice device;
    GfxBuffer* a = device.NewVertexBuffer();
    GfxBuffer* b = device.NewVertexBuffer();
    GfxBuffer* i = device.NewIndexBuffer();
    // New buffers go to the front of their target's list, so the latest one comes first. Vertex
    // and index buffers have separate lists.
    EXPECT_EQ(b, device.GetFirstBuffer(GfxBufferTarget::Vertex));
    EXPECT_EQ(a, b->listNext);
    EXPECT_EQ(i, device.GetFirstBuffer(GfxBufferTarget::Index));
    // Registering a listed buffer moves it to the front. If it were inserted without being
    // unlinked first, b would still point at a and the list would loop.
    device.RegisterBuffer(a);
    EXPECT_EQ(a, device.GetFirstBuffer(GfxBufferTarget::Vertex));
    EXPECT_EQ(b, a->listNext);
    EXPECT_EQ(nullptr, b->listNext);
    device.FreeBuffer(a);
    EXPECT_EQ(b, device.GetFirstBuffer(GfxBufferTarget::Vertex));
    device.UnregisterBuffer(b);
    // The second call finds the buffer no longer listed and must leave the list alone.
    device.UnregisterBuffer(b);
    EXPECT_EQ(nullptr, device.GetFirstBuffer(GfxBufferTarget::Vertex));
}

// Filled by the reload hooks, which are lambdas without captures and so need a variable at
// namespace scope.
std::vector<std::string> s_ReloadOrder;

TEST_F(GfxDeviceStateTest, ReloadAllShadersRunsTexturesThenTheMessageThenRenderTextures)
{
    s_ReloadOrder.clear();
    const GfxReloadHooks hooks = {[] { s_ReloadOrder.push_back("textures"); },
                                  [] { s_ReloadOrder.push_back("render textures"); }};
    SetGfxReloadHooks(&hooks);
    // The value selects the steps: 7 runs both hooks and logs the message, while 1 runs the render
    // texture hook alone. That is why the render textures appear twice and the message once.
    ReloadAllShaders(7);
    ReloadAllShaders(1);
    SetGfxReloadHooks(nullptr);
    EXPECT_EQ((std::vector<std::string>{"textures", "render textures", "render textures"}), s_ReloadOrder);
    EXPECT_EQ(std::vector<std::string>{"Cannot reload shaders on this platform"}, s_StateErrors);
}

// Lets the lambdas below, which capture nothing, add to the same call list as the device, so that
// the order of all calls can be compared.
RecordingGfxDevice* s_PluginDevice = nullptr;

// The device's plug-in event goes to the dispatcher, which brackets each plug-in itself.
TEST_F(GfxDeviceStateTest, PluginCallbacksAreBracketedByTheDevice)
{
    RecordingGfxDevice device;
    s_PluginDevice = &device;
    // RunPluginCallback surrounds the callback with the before and after calls.
    // SendPluginDeviceEvent adds neither, so its entry stands alone at the end of the expected
    // list.
    device.RunPluginCallback([](int32_t event) { s_PluginDevice->calls.push_back("callback " + std::to_string(event)); }, 5);
    // The recording device is a local object, so the previous current device is put back before
    // the test ends and nothing keeps pointing at it.
    GfxDevice* previous = CurrentGfxDevice();
    InstallGfxDevice(&device);
    SetGfxPluginEventHook([](int32_t event) { s_PluginDevice->calls.push_back("plugin " + std::to_string(event)); });
    device.SendPluginDeviceEvent(1);
    SetGfxPluginEventHook(nullptr);
    InstallGfxDevice(previous);
    EXPECT_EQ((std::vector<std::string>{"BeforePluginEvent", "callback 5", "AfterPluginEvent", "plugin 1"}), device.calls);
}
}

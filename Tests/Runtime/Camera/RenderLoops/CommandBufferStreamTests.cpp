// Command buffer streams without a device: where each command and its values land, copies that
// keep the recorded content and nothing else, preparation that stops at a broken command having
// reserved only inert nodes, and event lists that hold one reference per entry and hand the
// original buffers to the copying owner.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/LogRecorderForTests.h"

namespace
{
// Copies the ID out with memcpy, because the stream is plain bytes with commands of different
// shapes packed into it. The caller must keep offset + 4 within the stream size; an empty buffer
// has a null data pointer and must not be read this way.
int32_t IdAt(const RenderingCommandBuffer& buffer, size_t offset)
{
    int32_t id = 0;
    std::memcpy(&id, buffer.GetStreamData() + offset, 4);
    return id;
}

const float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// The expected sizes pin the layout: a 4-byte ID, padding where the payload needs 8-byte
// alignment, the payload, then the values. Growing a payload or changing its alignment shows up
// here as a different size.
TEST(CommandBufferStreamTest, CommandsStartAtTheirAlignmentAndValuesFollowThem)
{
    using Write = std::function<void(RenderingCommandWriter&)>;
    struct Case
    {
        const char* name;
        Write write;
        // Size of the whole stream, so it includes a command written ahead of the last one.
        size_t size;
        // The last command's ID offset.
        size_t lastID;
    };
    const Vector4f vectors[2] = {Vector4f(1, 2, 3, 4), Vector4f(5, 6, 7, 8)};
    const float floats[3] = {1, 2, 3};
    // An array command has a 12-byte head (ID, name, count) and its values follow at once: three
    // floats give 12 + 12 = 24, two vectors give 12 + 32 = 44, and a count of 0 leaves the head
    // alone.
    const Case cases[] = {
        {"clear", [](RenderingCommandWriter& w) { w.ClearRenderTarget(7, kBlack, 1.0f, 0); }, 32, 0},
        {"empty float array", [&](RenderingCommandWriter& w) { w.SetGlobalFloatArray(1, floats, 0); }, 12, 0},
        {"float array", [&](RenderingCommandWriter& w) { w.SetGlobalFloatArray(1, floats, 3); }, 24, 0},
        {"vector array", [&](RenderingCommandWriter& w) { w.SetGlobalVectorArray(1, vectors, 2); }, 44, 0},
        {"renderer pads its ID", [](RenderingCommandWriter& w) { w.DrawRenderer(1, 2, 0, -1); }, 48, 0},
        {"renderer after 8 bytes",
         [](RenderingCommandWriter& w) {
             // The release takes 8 bytes, so the renderer's ID lands at 8 and its payload at 16: 8
             // + 48 = 56.
             w.ReleaseTemporaryTexture(3);
             w.DrawRenderer(1, 2, 0, -1);
         },
         56, 8},
        {"renderer after a clear",
         [](RenderingCommandWriter& w) {
             // The clear ends at 32, a multiple of 8, so the renderer again needs 4 bytes of
             // padding after its ID: 32 + 48 = 80.
             w.ClearRenderTarget(7, kBlack, 1.0f, 0);
             w.DrawRenderer(1, 2, 0, -1);
         },
         80, 32},
        {"float after a vector",
         [](RenderingCommandWriter& w) {
             // The vector command takes 4 + 4 + 16 = 24 bytes with no padding after its ID, and
             // the float adds 12.
             w.SetGlobalVector(1, Vector4f(1, 2, 3, 4));
             w.SetGlobalFloat(2, 0.5f);
         },
         36, 24},
        {"mesh without properties", [](RenderingCommandWriter& w) { w.DrawMesh(Matrix4x4f::identity, 1, 2, 0, -1, nullptr); }, 112, 0},
        {"procedural after a float",
         [](RenderingCommandWriter& w) {
             // The float ends at 12, so the draw's ID fills 12 to 16 and the payload starts at 16
             // already aligned. The draw takes 108 bytes here; starting at a multiple of 8 it
             // would take 112. A command's length therefore depends on where it starts.
             w.SetGlobalFloat(1, 0.0f);
             w.DrawProceduralIndirect(Matrix4x4f::identity, 2, -1, 0, 7, 16, nullptr);
         },
         120, 12},
    };
    for (const Case& c : cases)
    {
        RenderingCommandBuffer buffer;
        RenderingCommandWriter writer(buffer);
        c.write(writer);
        EXPECT_EQ(c.size, buffer.GetStreamSize()) << c.name;
        // Only the range of the ID is tested, which is enough to notice an offset that points into
        // padding or a value holding some large bit pattern; the size check above does the exact
        // work.
        EXPECT_GE(IdAt(buffer, c.lastID), 0) << c.name;
        EXPECT_LT(IdAt(buffer, c.lastID), kRenderCommandTypeCount) << c.name;
    }
}

TEST(CommandBufferStreamTest, PerDrawPropertiesSitBetweenTheDrawAndTheNextCommand)
{
    ShaderPropertySheet properties(kMemTempAlloc);
    properties.SetFloat(5, 2.0f);
    // Taken before recording, because every offset below is computed from it.
    const size_t bytes = properties.GetSerializedSize();
    RenderingCommandBuffer buffer;
    RenderingCommandWriter writer(buffer);
    writer.DrawMesh(Matrix4x4f::identity, 1, 2, 0, -1, &properties);
    writer.ReleaseTemporaryTexture(9);
    // The ID with its padding is 8 bytes and the mesh payload 104, so the properties start at 112.
    // Their length is rounded up to 4 for the next ID, which the release command then follows with
    // 8 bytes in all.
    const size_t next = AlignStreamOffset(8 + 104 + bytes, 4);
    EXPECT_EQ(kRenderCommandReleaseTemporaryTexture, IdAt(buffer, next));
    EXPECT_EQ(next + 8, buffer.GetStreamSize());
    RenderCommandReader reader(buffer.GetStreamData(), buffer.GetStreamSize());
    RenderCommandView view;
    ASSERT_EQ(RenderCommandRead::kCommand, reader.Next(view));
    EXPECT_EQ(bytes, view.valueBytes);
    // Reading into a second sheet proves that the bytes in the stream are complete by themselves
    // and do not lean on the sheet they were recorded from.
    ShaderPropertySheet read(kMemTempAlloc);
    ASSERT_TRUE(read.ReadFromCommandStream(view.values, view.valueBytes));
    EXPECT_EQ(2.0f, read.GetFloat(read.FindIndex(kShaderPropFloat, 5)));
    ASSERT_EQ(RenderCommandRead::kCommand, reader.Next(view));
    EXPECT_EQ(9, reinterpret_cast<const ReleaseTemporaryTextureCommand*>(view.payload)->nameID);
    EXPECT_EQ(RenderCommandRead::kEnd, reader.Next(view));
    // Of the two commands, only the mesh draw asks for a render node; the release adds none.
    EXPECT_EQ(1, buffer.GetNodeCount());
    writer.DrawProcedural(Matrix4x4f::identity, 2, 1, 0, 3, 4, &properties);
    // The first reader was given the pointer and size from before this draw was appended, so a new
    // one is made over the grown stream.
    RenderCommandReader again(buffer.GetStreamData(), buffer.GetStreamSize());
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_EQ(RenderCommandRead::kCommand, again.Next(view));
    // Reaching the end leaves the view as the third command filled it. The checks below depend on
    // that, since they look at the procedural draw after this call.
    EXPECT_EQ(RenderCommandRead::kEnd, again.Next(view));
    EXPECT_EQ(bytes, view.valueBytes);
    const auto& procedural = *reinterpret_cast<const DrawProceduralCommand*>(view.payload);
    EXPECT_EQ(3, procedural.vertexCount);
    EXPECT_EQ(4, procedural.instanceCount);
    // The payload carries the length of its properties as well, so it must agree with what the
    // reader reports.
    EXPECT_EQ(int32_t(bytes), procedural.propertyBytes);
}

// IDs 100 to 108 are passed in; the command keeps 100 to 107 in order and drops the ninth, so the
// last slot holds 107.
TEST(CommandBufferStreamTest, MoreThanEightColourTargetsAreClampedToEight)
{
    RenderTargetRef colors[9];
    for (int32_t i = 0; i < 9; ++i)
        colors[i] = TargetByInstanceID(100 + i);
    RenderingCommandBuffer buffer;
    RenderingCommandWriter(buffer).SetMultipleRenderTargets(9, colors, TargetByInstanceID(0), 0, -1, 0);
    // The payload starts at 8, after the ID and its padding.
    const auto* command = reinterpret_cast<const SetMultipleRenderTargetsCommand*>(buffer.GetStreamData() + 8);
    EXPECT_EQ(8, command->colorCount);
    EXPECT_EQ(107, command->colorIDs[7]);
}

TEST(CommandBufferStreamTest, ACopyKeepsTheRecordedContentInAStreamOfItsOwn)
{
    RenderingCommandBuffer source;
    RenderingCommandWriter writer(source);
    writer.SetName("Outline");
    writer.SetShadowFlag(true);
    writer.DrawRenderer(1, 2, 0, -1);
    writer.SetGlobalFloat(4, 1.5f);
    source.SetStreamExtraWord(0x1234);
    RenderingCommandBuffer copy(source);
    // The count starts afresh at 1 for the copy's own creator and is not taken over from the
    // source.
    EXPECT_EQ(1, copy.GetRefCount());
    EXPECT_EQ(source.GetStreamCapacity(), copy.GetStreamCapacity());
    ASSERT_EQ(source.GetStreamSize(), copy.GetStreamSize());
    EXPECT_EQ(0, std::memcmp(source.GetStreamData(), copy.GetStreamData(), source.GetStreamSize()));
    // A copy allocates its stream with 64-byte alignment, just as it keeps the capacity and not
    // merely the used size.
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(copy.GetStreamData()) % 64);
    EXPECT_EQ(0x1234u, copy.GetStreamExtraWord());
    EXPECT_EQ(1, copy.GetNodeCount());
    EXPECT_TRUE(copy.GetShadowFlag());
    EXPECT_EQ("Outline", std::string(copy.GetName().c_str()));
    // Writing to the copy and then finding the source's first ID unchanged shows that the two
    // streams share no memory.
    copy.GetStreamData()[0] = 7;
    EXPECT_EQ(kRenderCommandDrawRenderer, IdAt(source, 0));

    RenderingCommandBuffer empty;
    // With nothing recorded, the copy has no allocation either: size 0 goes with a null pointer.
    RenderingCommandBuffer emptyCopy(empty);
    EXPECT_EQ(0u, emptyCopy.GetStreamSize());
    EXPECT_EQ(nullptr, emptyCopy.GetStreamData());
}

// Preparation of broken streams: the queue grows by the node count at once and the nodes no
// command wrote stay inert, whatever ended the pass.
TEST(CommandBufferStreamTest, PreparationStopsAtABrokenCommandWithOnlyInertNodes)
{
    struct Case
    {
        const char* name;
        std::function<void(RenderingCommandBuffer&, RenderingCommandWriter&)> write;
        const char* message;
    };
    const Case cases[] = {
        {"unknown", [](RenderingCommandBuffer& b, RenderingCommandWriter& w) {
             w.ClearRenderTarget(7, kBlack, 1.0f, 0);
             w.ReleaseTemporaryTexture(1);
             const int32_t unknown = kRenderCommandTypeCount;
             // Offset 32 is the ID of the release command, as the clear before it takes 32 bytes.
             // It becomes 19, the first value past the known types, and the message names the
             // clear, 7, as the previous command.
             std::memcpy(b.GetStreamData() + 32, &unknown, 4);
             w.DrawRenderer(0, 0, 0, -1);
             w.DrawRenderer(0, 0, 0, -1);
         },
         "Unknown RenderingCommandBuffer command: 19 (previous command: 7) in unknown"},
        {"negative count", [](RenderingCommandBuffer& b, RenderingCommandWriter& w) {
             w.DrawRenderer(0, 0, 0, -1);
             w.SetGlobalFloatArray(1, nullptr, 0);
             const int32_t negative = -1;
             // The draw takes 48 bytes, and the count sits 8 bytes into the array command, after
             // its ID and name. The first draw has been passed by then, hence previous command 0.
             std::memcpy(b.GetStreamData() + 48 + 8, &negative, 4);
             w.DrawRenderer(0, 0, 0, -1);
         },
         "Unknown RenderingCommandBuffer command: 14 (previous command: 0) in negative count"},
        {"array past the end", [](RenderingCommandBuffer& b, RenderingCommandWriter& w) {
             w.SetGlobalFloatArray(1, nullptr, 0);
             const int32_t huge = 1 << 28;
             // 1 << 28 floats would need 1 GiB, far past the end of the stream. No command came
             // before this one, and the message then shows the type count, 19, as the previous
             // command.
             std::memcpy(b.GetStreamData() + 8, &huge, 4);
             w.DrawRenderer(0, 0, 0, -1);
             w.DrawRenderer(0, 0, 0, -1);
         },
         "Unknown RenderingCommandBuffer command: 14 (previous command: 19) in array past the end"},
    };
    for (const Case& c : cases)
    {
        RenderingCommandBuffer buffer;
        RenderingCommandWriter writer(buffer);
        // The name closes the logged message, so it is part of the expected text of each case.
        writer.SetName(c.name);
        c.write(buffer, writer);
        RenderNodeQueue queue(kMemTempJobAlloc);
        ShaderPassContext context(kMemTempAlloc);
        // Each text logs once per process: another case may have logged it already.
        ClearLogMessageOnce();
        LogRecorderForTests log;
        buffer.PrepareExecution(context, queue);
        EXPECT_EQ(std::vector<std::string>{c.message}, log.Messages()) << c.name;
        // Every case records two renderer draws, so two nodes are reserved although preparation
        // never gets to the second one. The equality must hold before the loop inspects the nodes.
        ASSERT_EQ(uint32_t(buffer.GetNodeCount()), queue.GetNodeCount()) << c.name;
        for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
        {
            EXPECT_EQ(nullptr, queue.GetNode(i).cleanup) << c.name;
            EXPECT_EQ(0, queue.GetNode(i).materialCount) << c.name;
        }
    }
}

// The instance IDs belong to no object. That is no error for preparation: it logs nothing, keeps
// the reserved nodes without a draw function and retains no material.
TEST(CommandBufferStreamTest, DrawsOfMissingObjectsLeaveTheirNodesInertAndUnindexed)
{
    RenderingCommandBuffer buffer;
    RenderingCommandWriter writer(buffer);
    writer.DrawRenderer(123456, 123457, 0, -1);
    writer.DrawMesh(Matrix4x4f::identity, 123458, 0, 0, -1, nullptr);
    RenderNodeQueue queue(kMemTempJobAlloc);
    ShaderPassContext context(kMemTempAlloc);
    LogRecorderForTests log;
    buffer.PrepareExecution(context, queue);
    // A second preparation appends its own two nodes after the first two, giving 4; it does not
    // reuse them.
    buffer.PrepareExecution(context, queue);
    EXPECT_TRUE(log.Messages().empty());
    ASSERT_EQ(4u, queue.GetNodeCount());
    // The renderer's payload is at 8 and the mesh's at 48 + 8 = 56. An index of -1 tells that the
    // command has no usable node.
    EXPECT_EQ(-1, reinterpret_cast<const DrawRendererCommand*>(buffer.GetStreamData() + 8)->nodeIndex);
    EXPECT_EQ(-1, reinterpret_cast<const DrawMeshCommand*>(buffer.GetStreamData() + 56)->nodeIndex);
    for (uint32_t i = 0; i < queue.GetNodeCount(); ++i)
        EXPECT_EQ(nullptr, queue.GetNode(i).draw);
    EXPECT_EQ(0u, buffer.GetRetainedMaterialCount());
}

TEST(CommandBufferStreamTest, ShadowExecutionAppliesOnlyGlobalValuesAndOnlyWithTheShadowFlag)
{
    for (const bool shadowFlag : {false, true})
    {
        RenderingCommandBuffer buffer;
        RenderingCommandWriter writer(buffer);
        writer.SetShadowFlag(shadowFlag);
        writer.ClearRenderTarget(7, kBlack, 1.0f, 0);
        writer.DrawRenderer(0, 0, 0, -1);
        writer.SetGlobalFloat(41, 3.0f);
        // A null pointer with a count of 2 is accepted, and the property still has to appear in
        // the sheet when the flag is set.
        writer.SetGlobalVectorArray(42, nullptr, 2);
        ShaderPassContext context(kMemTempAlloc);
        buffer.ExecuteForShadows(context, nullptr);
        // FindIndex gives a negative index for an absent property, so the sign alone tells whether
        // the command was applied.
        const int32_t floatIndex = context.properties.FindIndex(kShaderPropFloat, 41);
        EXPECT_EQ(shadowFlag, floatIndex >= 0);
        EXPECT_EQ(shadowFlag, context.properties.FindIndex(kShaderPropVector, 42) >= 0);
        if (floatIndex >= 0)
        {
            EXPECT_EQ(3.0f, context.properties.GetFloat(floatIndex));
        }
    }
}

TEST(CommandBufferEventsTest, EntriesHoldOneReferenceAndRemovalTakesTheFirstEqualOne)
{
    auto* buffer = new RenderingCommandBuffer();
    {
        CameraEventCommandBuffers events(kCameraEventCount);
        EXPECT_TRUE(events.Add(kCameraEventAfterSkybox, buffer));
        EXPECT_TRUE(events.Add(kCameraEventAfterSkybox, buffer));
        // One reference from the creator and one for each of the two entries, even though both
        // entries sit under the same event.
        EXPECT_EQ(3, buffer->GetRefCount());
        // Removal looks only in the list of the given event, so a buffer held elsewhere is not
        // found and no reference is dropped.
        EXPECT_FALSE(events.Remove(kCameraEventBeforeSkybox, buffer));
        EXPECT_TRUE(events.Remove(kCameraEventAfterSkybox, buffer));
        EXPECT_EQ(2, buffer->GetRefCount());
        EXPECT_EQ(1u, events.GetBuffers(kCameraEventAfterSkybox).size());
        LogRecorderForTests log;
        // The event count is one past the last valid event. This call and the null buffer each log
        // one message and change no list.
        EXPECT_FALSE(events.Add(kCameraEventCount, buffer));
        EXPECT_FALSE(events.Add(kCameraEventAfterSkybox, nullptr));
        EXPECT_EQ(2u, log.Messages().size());
        // Asking for an event out of range gives an empty list and logs nothing, unlike adding to
        // one.
        EXPECT_TRUE(events.GetBuffers(-1).empty());
    }
    // Leaving the scope destroyed the list, which gave back the reference of its remaining entry;
    // the creator's own is dropped below.
    EXPECT_EQ(1, buffer->GetRefCount());
    buffer->Release();
}

TEST(CommandBufferEventsTest, TheCopyingOwnerKeepsTheBuffersAndTheSourceGetsPrivateCopies)
{
    auto* buffer = new RenderingCommandBuffer();
    RenderingCommandWriter(*buffer).SetGlobalFloat(3, 2.0f);
    CameraEventCommandBuffers source(kLightEventCount);
    source.Add(kLightEventAfterShadowMap, buffer);
    // From here the event list holds the only reference, so the raw pointer stays usable only as
    // long as some list keeps the buffer.
    buffer->Release();
    // Copying changes the source too: the new owner takes over the original pointer, and the
    // source's entry is replaced by a deep copy. Each buffer ends with a reference count of 1.
    CameraEventCommandBuffers copy(source);
    ASSERT_EQ(1u, copy.GetBuffers(kLightEventAfterShadowMap).size());
    ASSERT_EQ(1u, source.GetBuffers(kLightEventAfterShadowMap).size());
    EXPECT_EQ(buffer, copy.GetBuffers(kLightEventAfterShadowMap)[0]);
    RenderingCommandBuffer* privateCopy = source.GetBuffers(kLightEventAfterShadowMap)[0];
    EXPECT_NE(buffer, privateCopy);
    EXPECT_EQ(1, buffer->GetRefCount());
    EXPECT_EQ(1, privateCopy->GetRefCount());
    EXPECT_EQ(buffer->GetStreamSize(), privateCopy->GetStreamSize());
    EXPECT_EQ(kLightEventCount, copy.GetEventCount());
}
} // namespace

// The shader asset: its stored form and sub-program table (malformed tables and blobs refused),
// parse results falling back to the error shader, the shadow-caster and batching queries and
// the pending switch.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Archive/Compression.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Shaders/ConsoleCapture.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using namespace shadertest;

// The stored form with a blob of our choosing.
struct StoredShader
{
    core::string name = "Stored";
    core::string script;
    core::string pathName;
    uint32_t decompressedSize = 0;
    dynamic_array<uint8_t> blob{kMemTempAlloc};
    dynamic_array<PPtr<Shader>> dependencies{kMemTempAlloc};
    bool baked = false;

    // The binary stream carries no field names, so the order and the Align calls have to match
    // what the shader reads. The final Align pads the one-byte bool to four bytes.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(script, "m_Script");
        transfer.Align();
        transfer.Transfer(pathName, "m_PathName");
        transfer.Align();
        transfer.Transfer(decompressedSize, "decompressedSize");
        transfer.Transfer(blob, "m_SubProgramBlob");
        transfer.Align();
        transfer.Transfer(dependencies, "m_Dependencies");
        transfer.Transfer(baked, "m_ShaderIsBaked");
        transfer.Align();
    }
};

std::vector<uint8_t> Store(StoredShader& stored)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(stored, "Shader");
    // Finishes the writer before the bytes are copied out of the sink's array.
    write.GetWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Writes in host byte order and grows the vector if the four bytes do not fit. A table larger than
// the requested total would therefore lengthen the blob.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &value, 4);
}

// A table of the given entries (offset, size) followed by payload bytes up to `total`.
std::vector<uint8_t> MakeTable(const std::vector<std::pair<uint32_t, uint32_t>>& entries, uint32_t count, size_t total)
{
    // The count sits at 0, and entry i has its offset at 4 + 8 * i and its size at 8 + 8 * i. One
    // entry ends at byte 12 and two end at byte 20, which is why the tests place their first
    // payload there. The count is a separate argument so that it can disagree with the entries.
    std::vector<uint8_t> blob(total, 0xAB);
    PutU32(blob, 0, count);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        PutU32(blob, 4 + 8 * i, entries[i].first);
        PutU32(blob, 8 + 8 * i, entries[i].second);
    }
    return blob;
}

// Returns void because gtest's ASSERT macros can only be used in such functions.
void StoreCompressed(StoredShader& stored, const std::vector<uint8_t>& blob)
{
    ICompressor* compressor = CreateCompressor(kCompressionLZ4, kMemTempAlloc);
    ASSERT_NE(nullptr, compressor);
    stored.blob.resize(size_t(compressor->GetMaxCompressedSize(blob.size())));
    // Goes in as the room available and comes out as the bytes used, to which the blob is then
    // cut.
    uint64_t length = stored.blob.size();
    ASSERT_TRUE(compressor->Compress(blob.data(), blob.size(), stored.blob.data(), &length, 1));
    stored.blob.resize(size_t(length));
    stored.decompressedSize = uint32_t(blob.size());
    VORNA_DELETE(compressor, kMemTempAlloc);
}

TEST(ShaderAsset, WrittenShadersCarryNoBlobAndReadBackBaked)
{
    Shader* shader = NewShader();
    StoredShader stored;
    StoreCompressed(stored, MakeTable({{12, 4}}, 1, 16));
    ReadObject(*shader, Store(stored));
    // 16 is the size after decompression: 4 bytes of count, 8 of entry and 4 of payload.
    EXPECT_EQ(16u, shader->GetSubProgramBlob().size());
    EXPECT_FALSE(shader->IsBaked());

    Shader* copy = NewShader();
    ReadObject(*copy, WriteObject(*shader));
    EXPECT_TRUE(copy->GetSubProgramBlob().empty());
    EXPECT_TRUE(copy->IsBaked());
    // The written form: three strings, then size 0, an empty blob, no dependencies, baked.
    const std::vector<uint8_t> bytes = WriteObject(*shader);
    ASSERT_GE(bytes.size(), 16u);
    // Four bytes each for the size, the blob length and the dependency count, all zero, then the
    // bool as 1 with three bytes of padding.
    const uint8_t tail[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(bytes.data() + bytes.size() - 16, tail, 16));
    DestroySingleObject(shader);
    DestroySingleObject(copy);
}

TEST(ShaderAsset, BlobEntriesInsideTheBlobOnly)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> blob;
        int32_t index;
        bool found;
        uint32_t size;
    };
    // The blob has 32 bytes. Entry {24, 8} ends exactly at 32 and is accepted, while {24, 9} ends
    // at 33 and is refused. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, which would look like an
    // end inside the blob, so the bounds check must not rely on that sum. A count of 1000 needs 4
    // + 8 * 1000 = 8004 bytes of table in a blob of 16, so even index 0 is refused.
    const Case cases[] = {
        {"first", MakeTable({{20, 4}, {24, 8}}, 2, 32), 0, true, 4},
        {"last", MakeTable({{20, 4}, {24, 8}}, 2, 32), 1, true, 8},
        {"index N", MakeTable({{20, 4}, {24, 8}}, 2, 32), 2, false, 0},
        {"negative", MakeTable({{20, 4}, {24, 8}}, 2, 32), -1, false, 0},
        {"entry past the end", MakeTable({{20, 4}, {24, 9}}, 2, 32), 1, false, 0},
        {"offset wraps", MakeTable({{20, 4}, {0xFFFFFFF0u, 0x20}}, 2, 32), 1, false, 0},
        {"table past the end", MakeTable({{4, 4}}, 1000, 16), 0, false, 0},
    };
    for (const Case& c : cases)
    {
        Shader* shader = NewShader();
        StoredShader stored;
        StoreCompressed(stored, c.blob);
        ReadObject(*shader, Store(stored));
        const uint8_t* data = nullptr;
        // Neither 0 nor an expected size, so a refused lookup has to write the 0 itself.
        uint32_t size = 77;
        EXPECT_EQ(c.found, shader->GetSubProgramBlobEntry(c.index, &data, &size)) << c.what;
        EXPECT_EQ(c.size, size) << c.what;
        EXPECT_EQ(c.found, data != nullptr) << c.what;
        DestroySingleObject(shader);
    }
    // A shader that has read nothing has no table, and even index 0 is refused.
    Shader* empty = NewShader();
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_FALSE(empty->GetSubProgramBlobEntry(0, &data, &size));
    DestroySingleObject(empty);
}

TEST(ShaderAsset, BadCompressedBlobsLeaveItEmptyWithAnError)
{
    struct Case
    {
        const char* what;
        std::vector<uint8_t> compressed;
        uint32_t decompressedSize;
    };
    StoredShader good;
    StoreCompressed(good, MakeTable({{12, 4}}, 1, 64));
    const std::vector<uint8_t> goodBytes(good.blob.begin(), good.blob.end());
    // LZ4 expands by less than 255 times, so 4 bytes can never give 4 * 255 + 1 = 1021. The
    // garbage states 100 bytes, well below 6 * 255 = 1530, and so has to fail in the decompression
    // itself. The last case is a valid stream of 64 bytes that claims 65.
    const Case cases[] = {
        {"too large for LZ4", {1, 2, 3, 4}, 4 * 255 + 1},
        {"garbage", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 100},
        {"shorter than stated", goodBytes, 65},
    };
    for (const Case& c : cases)
    {
        Shader* shader = NewShader();
        StoredShader stored;
        stored.blob.assign(c.compressed.begin(), c.compressed.end());
        stored.decompressedSize = c.decompressedSize;
        // A fresh capture for each case, so the count of 1 below belongs to this shader alone.
        LogCapture log;
        ReadObject(*shader, Store(stored));
        EXPECT_TRUE(shader->GetSubProgramBlob().empty()) << c.what;
        EXPECT_EQ(1u, log.messages.size()) << c.what;
        DestroySingleObject(shader);
    }
}

// Two sub-shaders, each with a shadow-caster pass (tag values in other letter cases).
Lumisyn::RuntimeShader* MakeShadowRuntime()
{
    // The caster is pass 1 in the first sub-shader and pass 0 in the second, so a query that mixes
    // up the two gives a visibly wrong index.
    Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
    runtime->AddSubShader(MakeSubShader({MakePass("ForwardBase"), MakePass("shadowcaster")}));
    runtime->AddSubShader(MakeSubShader({MakePass("ShadowCaster")}));
    return runtime;
}

TEST(ShaderAsset, ShadowCasterAndBatchingQueries)
{
    ScopedShaderTestDevice scoped;
    Shader* shader = NewShader();
    // The runtime form is built by hand without a name, so the shader's name has to come from this
    // global.
    GetCurrentShaderName() = "Test/Shadows";
    Lumisyn::RuntimeShader* runtime = MakeShadowRuntime();
    Lumisyn::SubShader& first = runtime->GetSubShader(0);
    SetTag(first.tags, "DisableBatching", "LodFading");
    shader->AdoptParsedRuntimeShader(runtime);
    dynamic_array<int32_t> list(kMemTempAlloc);
    runtime->ResolveDependencies(list, false);
    shader->PostLoad();
    EXPECT_STREQ("Test/Shadows", shader->GetName());
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_EQ(runtime->GetSubShader(0).GetPass(1), shader->GetShadowCasterPass());
    EXPECT_EQ(1, shader->GetShadowCasterPassIndex());
    // Starts at a value that is no pass index, so the 0 expected below must have been written by
    // the query.
    int32_t passIndex = -1;
    EXPECT_EQ(runtime->GetSubShader(1).GetPass(0), shader->GetShadowCasterPassForSubShader(1, &passIndex));
    EXPECT_EQ(0, passIndex);
    // The pass is still there; clearing this flag alone makes the query answer null.
    runtime->GetSubShader(1).castsShadows = 0;
    EXPECT_EQ(nullptr, shader->GetShadowCasterPassForSubShader(1, &passIndex));
    // With "LodFading" the answer depends on the argument: 0 leaves batching on, 0.5 turns it off.
    EXPECT_FALSE(shader->IsBatchingDisabled(0.0f));
    EXPECT_TRUE(shader->IsBatchingDisabled(0.5f));
    // The tag was set as "LodFading" and is asked for in lower case, so tag ids ignore case. The
    // result is the sub-shader's index.
    EXPECT_EQ(0, shader->FindSubShaderWithTagValue(ShaderTagMap::GetTagId("DisableBatching"),
                                                   ShaderTagMap::GetTagId("lodfading")));
    DestroySingleObject(shader);
    GetCurrentShaderName().clear();
}

TEST(ShaderAsset, ParseFailuresShareTheErrorShadersForm)
{
    ScopedShaderTestDevice scoped;
    // Supplies the default form that both failures below fall back to.
    ScopedErrorShader error;
    Shader* shader = NewShader();
    GetCurrentShaderName() = "Test/Broken";
    {
        ConsoleCapture console;
        shader->SetScript("Shader \"Test/Broken\" { }");
        EXPECT_EQ("WARNING: Shader Unsupported: 'Test/Broken' - Setting to default shader.\n", console.text);
    }
    EXPECT_FALSE(shader->IsSupported());
    // Compares pointers: the broken shader shares the default form and has no copy of it.
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), shader->GetRuntimeShader());
    {
        ConsoleCapture console;
        LogCapture log;
        // An empty runtime form takes a different path from the failed script: it is reported on
        // the console as an error and in the log as well.
        shader->AdoptParsedRuntimeShader(VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)());
        // Position 0 means that the console text begins with this message; more may follow it.
        EXPECT_EQ(0u, console.text.find("ERROR: Shader Test/Broken - Has No SubShaders - Setting to default shader.\n"));
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ("No valid subshaders in 'Test/Broken'.shader", log.messages[0]);
    }
    EXPECT_FALSE(shader->IsSupported());
    DestroySingleObject(shader);
    GetCurrentShaderName().clear();
}

// No error shader is set up here, so EnsureParsed has nothing to fall back to and the runtime form
// stays null.
TEST(ShaderAsset, WithoutAnyRuntimeFormEveryQueryAnswersUnsupported)
{
    Shader* shader = NewShader();
    ConsoleCapture console;
    shader->EnsureParsed();
    EXPECT_EQ(nullptr, shader->GetRuntimeShader());
    EXPECT_FALSE(shader->IsSupported());
    // Must come back as 0 although the returned pass is null, so callers never see a stale index.
    int32_t passIndex = 5;
    EXPECT_EQ(nullptr, shader->GetShadowCasterPassForSubShader(0, &passIndex));
    EXPECT_EQ(0, passIndex);
    EXPECT_FALSE(shader->IsBatchingDisabled(1.0f));
    // -1 stands for no match, as 0 would be a valid sub-shader.
    EXPECT_EQ(-1, shader->FindSubShaderWithTagValue(0, 0));
    EXPECT_EQ(0, shader->GetActiveSubShaderIndex());
    DestroySingleObject(shader);
}

// At file scope because the hook is a plain function with no state of its own; the test resets it
// before use.
int32_t s_DropCalls = 0;
void CountDrop(Shader*)
{
    ++s_DropCalls;
}

TEST(ShaderAsset, AShaderQueuedTwiceSwitchesOnce)
{
    ScopedShaderTestDevice scoped;
    ScopedErrorShader error;
    Shader* shader = NewShader();
    shader->AdoptParsedRuntimeShader(MakeShadowRuntime());
    shader->PostLoad();
    ASSERT_TRUE(shader->IsSupported());
    Shader::QueueSwitchToDefault(shader);
    Shader::QueueSwitchToDefault(shader);
    // A null entry is tolerated and must not add a call to the hook.
    Shader::QueueSwitchToDefault(nullptr);
    s_DropCalls = 0;
    Shader::SetDropCachedShaderHook(CountDrop);
    // The shader was supported up to here. Both of its queue entries lead to a single switch and a
    // single hook call.
    Shader::ProcessPendingUnsupportedShaders();
    EXPECT_FALSE(shader->IsSupported());
    // The default form has no shadow caster, so the pass found in the old form is no longer
    // returned.
    EXPECT_EQ(nullptr, shader->GetShadowCasterPass());
    EXPECT_EQ(1, s_DropCalls);
    // Nothing queued: nothing happens.
    Shader::ProcessPendingUnsupportedShaders();
    EXPECT_EQ(1, s_DropCalls);
    // The hook is global and would otherwise keep counting for later tests.
    Shader::SetDropCachedShaderHook(nullptr);
    DestroySingleObject(shader);
}

// "name:type" of a node and its children, depth-first.
void DescribeTree(const TypeTreeIterator& node, std::string& out)
{
    // The space after each type ends the word, so a search for "m_ShaderIsBaked:bool " cannot
    // match a longer type name.
    out += std::string(node.GetName()) + ":" + node.GetTypeName() + " ";
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        DescribeTree(child, out);
}

// Depth-first order puts an array's nodes side by side, so one search string covers a field
// together with its element type.
TEST(ShaderAsset, TypeTreeNames)
{
    Shader* shader = NewShader();
    const TypeTree tree = BuildTypeTree(*shader);
    std::string described;
    DescribeTree(tree.Root(), described);
    EXPECT_EQ(0u, described.find("Base:Shader "));
    const char* const expected[] = {
        "decompressedSize:unsigned int ",
        "m_SubProgramBlob:vector Array:Array size:int data:UInt8 ",
        "m_Dependencies:vector Array:Array size:int data:PPtr<Shader> ",
        "m_ShaderIsBaked:bool ",
    };
    // The parts are searched for separately, so their order relative to each other is not checked.
    for (const char* part : expected)
        EXPECT_NE(std::string::npos, described.find(part)) << part << " in " << described;
    DestroySingleObject(shader);
}
}

// Property blocks and compute buffers: the managed handles over an engine sheet and an engine
// buffer, their release paths and the refusals once the native side is gone.
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "ScriptingAPI/Graphics/ComputeBuffer.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "Tests/Runtime/GfxDevice/Support/IgnoringGfxDeviceCompute.h"
#include "Tests/Runtime/Shaders/ScriptBindings/ShaderBindingsTestSupport.h"

namespace
{
using namespace shaderbindingtest;
using Managed::Ref;

// Answers GetCompute with itself, so the compute calls of the engine end up in one list of text
// lines. A buffer with id 7, count 4, stride 8 and type 0 is recorded as "new 7 4x8 0". Data
// pointers are dropped, so an upload shows up by its byte count and not by its contents.
class ComputeDevice : public ShaderTestDevice, public IgnoringGfxDeviceCompute
{
public:
    std::vector<std::string> compute;
    GfxDeviceCompute* GetCompute() override { return this; }
    void NewComputeBuffer(uint32_t id, uint32_t count, uint32_t stride, const void*, uint32_t type) override
    {
        compute.push_back("new " + std::to_string(id) + " " + std::to_string(count) + "x" + std::to_string(stride) + " " +
                          std::to_string(type));
    }
    void DeleteComputeBuffer(uint32_t id) override { compute.push_back("delete " + std::to_string(id)); }
    void WriteComputeBuffer(uint32_t id, const void*, uint32_t bytes) override
    {
        compute.push_back("write " + std::to_string(id) + " " + std::to_string(bytes));
    }
};

// Installs the device for the test's life, putting the previous one back.
struct ScopedComputeDevice
{
    ScopedComputeDevice() : previous(CurrentGfxDeviceUnchecked()) { InstallGfxDevice(&device); }
    // Runs before the device member is destroyed, so the installed pointer never names a dead
    // device.
    ~ScopedComputeDevice() { InstallGfxDevice(previous); }
    ComputeDevice device;
    GfxDevice* previous;
};

// The object is allocated first and constructed in a second step. A refused size throws out of
// ConstructChecked, and the caller then gets no handle at all.
Ref<VornaEngine::ComputeBuffer> NewBuffer(int32_t count, int32_t stride, int32_t type)
{
    Ref<VornaEngine::ComputeBuffer> buffer(
        static_cast<VornaEngine::ComputeBuffer*>(ScriptingObjectNew(&VornaEngine::ComputeBuffer::StaticClass())));
    buffer->ConstructChecked(count, stride, type);
    return buffer;
}

TEST_F(ShaderBindingsTest, APropertyBlockOwnsOneSheetUntilItsFinalizer)
{
    Ref<VornaEngine::MaterialPropertyBlock> block = Managed::New<VornaEngine::MaterialPropertyBlock>();
    // The pointer is borrowed: fetching it adds no reference, which is why the count below is
    // still 1.
    ShaderPropertySheet* sheet = static_cast<ShaderPropertySheet*>(block->GetNativeSheet());
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(1, sheet->GetRefCount());
    EXPECT_EQ(0, sheet->GetPropertyCount());
    // Values go in through the managed block and are read back from the engine sheet, which shows
    // that the block keeps no copy of its own to be flushed later.
    block->SetFloat(Id("_F"), 2.0f);
    block->SetVector(Id("_V"), VornaEngine::Vector4{1.0f, 2.0f, 3.0f, 4.0f});
    EXPECT_EQ(2.0f, sheet->GetFloat(sheet->FindIndex(kShaderPropFloat, Id("_F"))));
    EXPECT_EQ(Vector4f(1.0f, 2.0f, 3.0f, 4.0f), sheet->GetVector(sheet->FindIndex(kShaderPropVector, Id("_V"))));
    block->Clear();
    EXPECT_EQ(0, sheet->GetPropertyCount());

    // A second owner keeps the sheet alive past the block's release.
    sheet->AddRef();
    // The count goes from 2 to 1 here, so the sheet can still be inspected after the block has let
    // go of it.
    block->Finalize();
    EXPECT_EQ(nullptr, block->GetNativeSheet());
    EXPECT_EQ(1, sheet->GetRefCount());
    // Gives up the last reference; the sheet pointer must not be used below this line.
    sheet->Release(kMemShader);
    // Releasing again is harmless; the members now name the missing sheet.
    block->DestroyBlock();
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { block->SetFloat(0, 1.0f); }));
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { block->SetVector(0, VornaEngine::Vector4{}); }));
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { block->Clear(); }));
    // A null block raises the same message as a block whose sheet is gone.
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>(
                            [&] { VornaEngine::MaterialPropertyBlock::INTERNAL_CALL_SetVector(nullptr, 0, VornaEngine::Vector4{}); }));
}

TEST_F(ShaderBindingsTest, ComputeBuffersRefuseBadSizesAndAreReleasedOnce)
{
    // Must outlive the buffers below. As the first local it is destroyed last, after their
    // handles.
    ScopedComputeDevice scoped;
    ComputeDevice& device = scoped.device;

    // A count has to be at least 1, while a stride is refused only below 0; the buffer with stride
    // 0 further down is accepted.
    const struct
    {
        int32_t count;
        int32_t stride;
        const char* parameter;
    } refused[] = {{0, 4, "count"}, {-1, 4, "count"}, {1, -1, "stride"}};
    for (const auto& r : refused)
    {
        // Stays empty if nothing is thrown, so a size that is wrongly accepted fails the
        // comparison.
        std::string parameter;
        try
        {
            NewBuffer(r.count, r.stride, 0);
        }
        catch (const Managed::Thrown<System::ArgumentException>& e)
        {
            parameter = e.Get()->GetParamName()->ToUTF8();
        }
        EXPECT_EQ(r.parameter, parameter);
    }
    // The sizes are refused before the device hears of them.
    EXPECT_TRUE(device.compute.empty());

    Ref<VornaEngine::ComputeBuffer> empty = NewBuffer(1, 0, 0);
    EXPECT_NE(nullptr, empty->GetNativeBuffer());
    empty->Release();

    Ref<VornaEngine::ComputeBuffer> buffer = NewBuffer(4, 8, VornaEngine::ComputeBuffer::kTypeCounter);
    const ComputeBuffer* native = static_cast<const ComputeBuffer*>(buffer->GetNativeBuffer());
    ASSERT_NE(nullptr, native);
    // Taken as text while the native buffer is alive, because the count of deletes needs it after
    // Dispose.
    const std::string id = std::to_string(native->GetBufferId());
    EXPECT_EQ(4u, native->GetCount());
    EXPECT_EQ(8u, native->GetStride());
    // Whole elements only: five floats of a 8-byte stride write two elements.
    Ref<System::Array> floats = System::Array::NewOf<float>(5);
    buffer->SetDataFromArray(floats.Get());
    // Five floats are 20 bytes, and 20 / 8 gives 2 whole elements, so 2 * 8 = 16 bytes are written
    // and the last float is left out.
    EXPECT_EQ("write " + id + " 16", device.compute.back());
    // Checks that a null array raises, without fixing the wording.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::NullReferenceException>([&] { buffer->SetDataFromArray(nullptr); }));

    // Bound to a material through its device handle.
    Material& material = NewMaterial();
    Wrapper<VornaEngine::Material>(material)->SetBufferByName(Text("_Points").Get(), buffer.Get());
    const ShaderPropertySheet& sheet = material.GetSharedData()->properties;
    // An offset of 0 is a valid find; a missing name would be negative.
    EXPECT_GE(sheet.FindBufferOffset(Id("_Points")), 0);

    buffer->Dispose();
    buffer->Dispose();
    EXPECT_EQ(nullptr, buffer->GetNativeBuffer());
    // Counts the lines with this id instead of looking at the last one, since the earlier empty
    // buffer used the same device.
    size_t deletes = 0;
    for (const std::string& entry : device.compute)
        deletes += entry == "delete " + id ? 1 : 0;
    EXPECT_EQ(1u, deletes);
    // The array is valid this time, so the refusal comes from the released buffer.
    EXPECT_EQ("GetRef", MessageRaisedBy<System::NullReferenceException>([&] { buffer->SetDataFromArray(floats.Get()); }));
    // An explicit release leaves no message, unlike the finalizer in the next test.
    EXPECT_TRUE(m_Log.messages.empty());
}

TEST_F(ShaderBindingsTest, AForgottenComputeBufferIsOnlyReportedByItsFinalizer)
{
    Ref<VornaEngine::ComputeBuffer> buffer = NewBuffer(2, 4, 0);
    // Kept before Finalize, which clears the handle and would leave no way to reach the buffer.
    ComputeBuffer* native = static_cast<ComputeBuffer*>(buffer->GetNativeBuffer());
    buffer->Finalize();
    EXPECT_EQ(nullptr, buffer->GetNativeBuffer());
    ASSERT_EQ(1u, m_Log.messages.size());
    EXPECT_NE(std::string::npos, m_Log.messages[0].find("compute buffer was not released"));
    // Nothing was freed: the record is still there to release by hand.
    EXPECT_EQ(2u, native->GetCount());
    // Two steps in this order: DestroyBuffer works on the record, so the record's memory is freed
    // last.
    native->DestroyBuffer();
    VORNA_DELETE(native, kMemDefault);
}
}

// The combiner's property records (read from its materials by name, written by the slot setters,
// applied through the one shared property block) and its UV frame sets.
#include "Game/EffectObjects/MeshGroupCombiner.h"

#include <algorithm>

#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Physics/Mesh.h"

using gamerequire::Require;
using Managed::Ref;
using VornaEngine::Material;
using VornaEngine::Vector2;
using VornaEngine::Vector4;
namespace EffectNames = GameNames::EffectObjects;

// Keeps shader values in records and swaps prepared UV arrays on the mesh. This table ties each
// record slot to a kind and a property name, and CollectPropertyRecords walks it to fill the slots
// from the materials. Setters then change only the records, so nothing reaches the renderer until
// ApplyPropertyBlock writes the whole list through the shared block. UV frames work apart from
// this: the AddUvFrame family stores shifted copies of the mesh's UVs in uvFrames, and SetUvFrame
// puts one on the mesh by its index.
const MeshGroupCombiner::Slot MeshGroupCombiner::kCollectionOrder[kSlotCount] = {
    {&MeshGroupCombiner::vectorProperty8, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[8]},
    {&MeshGroupCombiner::vectorProperty0, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[0]},
    {&MeshGroupCombiner::vectorProperty2, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[2]},
    {&MeshGroupCombiner::floatProperty0, MaterialPropertyRecord::kFloat, EffectNames::kFloatProperties[0]},
    {&MeshGroupCombiner::floatProperty1, MaterialPropertyRecord::kFloat, EffectNames::kFloatProperties[1]},
    {&MeshGroupCombiner::vectorProperty3, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[3]},
    {&MeshGroupCombiner::vectorProperty1, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[1]},
    {&MeshGroupCombiner::floatProperty2, MaterialPropertyRecord::kFloat, EffectNames::kFloatProperties[2]},
    {&MeshGroupCombiner::floatProperty3, MaterialPropertyRecord::kFloat, EffectNames::kFloatProperties[3]},
    {&MeshGroupCombiner::floatProperty4, MaterialPropertyRecord::kFloat, EffectNames::kFloatProperties[4]},
    {&MeshGroupCombiner::floatProperty5, MaterialPropertyRecord::kFloat, EffectNames::kFloatProperties[5]},
    {&MeshGroupCombiner::vectorProperty4, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[4]},
    {&MeshGroupCombiner::vectorProperty5, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[5]},
    {&MeshGroupCombiner::vectorProperty6, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[6]},
    {&MeshGroupCombiner::vectorProperty7, MaterialPropertyRecord::kVector, EffectNames::kVectorProperties[7]},
};

// A null array leaves the slots as they were. Records are shared by name, so when several
// materials have a property, its value comes from the last of them.
void MeshGroupCombiner::CollectPropertyRecords(System::Array* materials)
{
    if (materials == nullptr)
        return;
    for (int32_t m = 0; m < materials->GetLength(); ++m)
    {
        auto* material = static_cast<Material*>(materials->GetRef(m));
        for (const Slot& slot : kCollectionOrder)
        {
            Ref<System::String> name = System::String::New(slot.name);
            this->*slot.record = slot.kind == MaterialPropertyRecord::kFloat ? AddFloatRecord(material, name.Get())
                                                                             : AddVectorRecord(material, name.Get());
        }
    }
}

// Returns null when the material lacks the property, which is how a slot comes to be empty and its
// setter to do nothing. A new record has only its name and id here; the caller must fill in kind
// and value.
Ref<MaterialPropertyRecord> MeshGroupCombiner::FindOrAddRecord(Material* material, System::String* name)
{
    if (!Require(material).HasPropertyByName(name))
        return nullptr;
    RecordList& records = Require(propertyRecords);
    for (int32_t i = 0; i < records.GetCount(); ++i)
        if (records[i]->name->Equals(name))
            return records[i];
    Ref<MaterialPropertyRecord> record = Managed::New<MaterialPropertyRecord>();
    record->name = name;
    // The id is looked up once and kept, so applying the block needs no names.
    record->id = VornaEngine::Shader::PropertyToID(name);
    records.Add(record);
    return record;
}

// A record that already exists is also reset to the material's value, so collecting again discards
// what a setter wrote to it.
Ref<MaterialPropertyRecord> MeshGroupCombiner::AddFloatRecord(Material* material, System::String* name)
{
    Ref<MaterialPropertyRecord> record = FindOrAddRecord(material, name);
    if (record != nullptr)
    {
        record->kind = MaterialPropertyRecord::kFloat;
        record->floatValue = material->GetFloatByName(name);
    }
    return record;
}

Ref<MaterialPropertyRecord> MeshGroupCombiner::AddVectorRecord(Material* material, System::String* name)
{
    Ref<MaterialPropertyRecord> record = FindOrAddRecord(material, name);
    if (record != nullptr)
    {
        record->kind = MaterialPropertyRecord::kVector;
        record->vectorValue = material->GetVectorByName(name);
    }
    return record;
}

// Writes every record each time, changed or not. The shared block must exist before the first call
// on an object with a renderer.
void MeshGroupCombiner::ApplyPropertyBlock()
{
    if (targetRenderer == nullptr)
        return;
    VornaEngine::MaterialPropertyBlock& block = *s_SharedPropertyBlock;
    // The block is shared by all combiners and may still hold another object's values.
    block.Clear();
    if (propertyRecords != nullptr)
        for (const RecordRef& record : *propertyRecords)
        {
            if (record->kind == MaterialPropertyRecord::kVector)
                block.SetVector(record->id, record->vectorValue);
            else
                block.SetFloat(record->id, record->floatValue);
        }
    targetRenderer->SetPropertyBlock(&block);
}

void MeshGroupCombiner::SetVectorProperty0(const VornaEngine::Color& colour)
{
    if (vectorProperty0 != nullptr)
        vectorProperty0->vectorValue = Vector4{colour.r, colour.g, colour.b, colour.a};
}

// An absent property reads as all zeros, the same as a stored zero vector.
Vector4 MeshGroupCombiner::GetVectorProperty2()
{
    return vectorProperty2 != nullptr ? vectorProperty2->vectorValue : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

// Leaves x and y alone; SetVectorProperty8XY writes those, and the alternate path of
// SetWrappedVector writes the same z and w as here.
void MeshGroupCombiner::SetVectorProperty8ZW(float z, float w)
{
    if (vectorProperty8 == nullptr)
        return;
    vectorProperty8->vectorValue.z = z;
    vectorProperty8->vectorValue.w = w;
}

// Turns a frame number into a sheet offset, with v falling from 1 row by row. Frame 5 of 4 columns
// with steps of 0.25 is column 1, row 1, giving u = 0.25 and v = 0.75. A which of 1 writes x and
// y, 2 writes z and w, 0 writes both pairs, and other values write nothing.
void MeshGroupCombiner::SetFrameOffset(int32_t frame, int32_t columns, int32_t which, float du, float dv)
{
    if (vectorProperty3 == nullptr)
        return;
    // Keeps the remainder and the division below from dividing by zero.
    columns = std::max(columns, 1);
    const float u = float(frame % columns) * du;
    const float v = 1.0f - float(frame / columns) * dv;
    Vector4& offset = vectorProperty3->vectorValue;
    if (which == 0 || which == 1)
    {
        offset.x = u;
        offset.y = v;
    }
    if (which == 0 || which == 2)
    {
        offset.z = u;
        offset.w = v;
    }
}

// Returns the vector after wrapping, so a caller can carry on from it. Wrapping moves a value by
// one step: 1.25 becomes 0.25 and -0.25 becomes 0.75, but 2.5 only comes down to 1.5. Without
// vectorProperty3 the input comes back unwrapped, even for the alternate path, which stores into
// vectorProperty8.
Vector4 MeshGroupCombiner::SetWrappedVector(bool alternate, float x, float y, float z, float w)
{
    if (vectorProperty3 == nullptr)
        return Vector4{x, y, z, w};
    // The four wrapped together (the alternate vector keeps z and w as given).
    const Vector4 wrapped{WrapOnce(x), WrapOnce(y), WrapOnce(z), WrapOnce(w)};
    if (alternate)
    {
        Vector4& scale = Require(vectorProperty8).vectorValue;
        scale.z = wrapped.x;
        scale.w = wrapped.y;
        return Vector4{wrapped.x, wrapped.y, z, w};
    }
    vectorProperty3->vectorValue = wrapped;
    return wrapped;
}

void MeshGroupCombiner::SetVectorProperty1(float x, float y, float z, float w)
{
    if (vectorProperty1 != nullptr)
        vectorProperty1->vectorValue = Vector4{x, y, z, w};
}

void MeshGroupCombiner::SetVectorProperty2(float x, float y, float z, float w)
{
    if (vectorProperty2 != nullptr)
        vectorProperty2->vectorValue = Vector4{x, y, z, w};
}

void MeshGroupCombiner::SetVectorProperty8XY(float x, float y)
{
    if (vectorProperty8 == nullptr)
        return;
    vectorProperty8->vectorValue.x = x;
    vectorProperty8->vectorValue.y = y;
}

void MeshGroupCombiner::SetFloatProperty0(float value)
{
    if (floatProperty0 != nullptr)
        floatProperty0->floatValue = value;
}

void MeshGroupCombiner::SetFloatProperty1(float value)
{
    if (floatProperty1 != nullptr)
        floatProperty1->floatValue = value;
}

// Maps channels 0 to 3 to floatProperty2 to floatProperty5. The index is not checked here, so
// callers must reject other channels first.
MeshGroupCombiner::RecordRef& MeshGroupCombiner::ChannelFloatSlot(int32_t channel)
{
    RecordRef* slots[] = {&floatProperty2, &floatProperty3, &floatProperty4, &floatProperty5};
    return *slots[channel];
}

MeshGroupCombiner::RecordRef& MeshGroupCombiner::ChannelVectorSlot(int32_t channel)
{
    RecordRef* slots[] = {&vectorProperty4, &vectorProperty5, &vectorProperty6, &vectorProperty7};
    return *slots[channel];
}

// The first channel's slot stands for the group: if it is empty the call does nothing, and if it
// is filled the chosen channel's slot is required too.
void MeshGroupCombiner::SetChannelFloat(int32_t channel, float value)
{
    if (floatProperty2 == nullptr || channel < 0 || channel > 3)
        return;
    Require(ChannelFloatSlot(channel)).floatValue = value;
}

// Clears w as well, whereas SetChannelPosition stores 1 there, so w tells a set channel from a
// cleared one.
void MeshGroupCombiner::ClearChannelVector(int32_t channel)
{
    if (vectorProperty4 == nullptr || channel < 0 || channel > 3)
        return;
    Require(ChannelVectorSlot(channel)).vectorValue = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

void MeshGroupCombiner::SetChannelPosition(int32_t channel, const VornaEngine::Vector3& position)
{
    if (vectorProperty4 == nullptr || channel < 0 || channel > 3)
        return;
    const Vector4 local = Require(targetRenderer).GetWorldToLocalMatrix() * Vector4{position.x, position.y, position.z, 0.0f};
    Require(ChannelVectorSlot(channel)).vectorValue = Vector4{local.x, local.y, local.z, 1.0f};
}

// Shifts the UVs the mesh has now, so after SetUvFrame a new frame builds on the one being shown.
// A positive dv lowers v: (0.25, 0.75) with du 0.5 and dv 0.25 becomes (0.75, 0.5).
void MeshGroupCombiner::AddUvFrame(float du, float dv)
{
    EnsureMesh();
    if (!Alive(mesh.Get()))
        return;
    Ref<System::Array> uvs = mesh->GetUV();
    Ref<System::Array> frame = System::Array::NewOf<Vector2>(uvs->GetLength());
    for (int32_t i = 0; i < uvs->GetLength(); ++i)
    {
        const Vector2 uv = uvs->At<Vector2>(i);
        frame->At<Vector2>(i) = Vector2{uv.x + du, uv.y - dv};
    }
    uvFrames->Add(frame);
    ++uvFrameCount;
}

// Frames run along a row before moving to the next: with 4 columns, frame 5 is shifted by one du
// and one dv.
void MeshGroupCombiner::AddUvFrameGrid(int32_t columns, int32_t count, float du, float dv)
{
    // Raised before any frame is added; integer division by zero is undefined in C++. A count of
    // zero or less adds nothing and does not raise.
    if (columns == 0 && count > 0)
        Managed::Raise<System::DivideByZeroException>();
    for (int32_t i = 0; i < count; ++i)
        AddUvFrame(float(i % columns) * du, float(i / columns) * dv);
}

// The first frame is unshifted and the full width is never reached: 4 frames over a width of 1
// start at 0, 0.25, 0.5 and 0.75.
void MeshGroupCombiner::AddUvFramesAlongU(int32_t count, float width)
{
    float offset = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        AddUvFrame(offset, 0.0f);
        offset += width / float(count);
    }
}

// AddUvFrame subtracts the offset, so a positive height steps down in v.
void MeshGroupCombiner::AddUvFramesAlongV(int32_t count, float height)
{
    float offset = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        AddUvFrame(0.0f, offset);
        offset += height / float(count);
    }
}

// Spreads the shifts from -c up to one step short of c. With a smallest coordinate of 0.5, no
// margin and 4 columns, c is 0.5 and du runs -0.5, -0.25, 0, 0.25. Rows are the outer loop, so
// counting from the first frame added here, row j and column k is frame j * columns + k.
void MeshGroupCombiner::AddUvFramesCentred(int32_t columns, int32_t rows, float margin)
{
    EnsureMesh();
    if (!Alive(mesh.Get()))
        return;
    Ref<System::Array> uvs = mesh->GetUV();
    // Starting values above ordinary UV coordinates, so the first vertex replaces them.
    float minU = 9999.0f;
    float minV = 9999.0f;
    for (int32_t i = 0; i < uvs->GetLength(); ++i)
    {
        minU = std::min(minU, uvs->At<Vector2>(i).x);
        minV = std::min(minV, uvs->At<Vector2>(i).y);
    }
    const float c = std::min(minU, minV) - margin;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t k = 0; k < columns; ++k)
            AddUvFrame(2.0f * c * float(k) / float(columns) - c, 2.0f * c * float(j) / float(rows) - c);
}

// Frames are numbered from 0 in the order they were added, and index must name one of them. Unlike
// the methods that add frames, this does not call EnsureMesh, so without a live mesh it does
// nothing.
void MeshGroupCombiner::SetUvFrame(int32_t index)
{
    if (!Alive(mesh.Get()))
        return;
    mesh->SetUV((*uvFrames)[index].Get());
}

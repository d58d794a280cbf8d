// The command handlers of every transfer kind, as one body per role instantiated for each
// transfer type; what differs between kinds is chosen at compile time. Included only by the
// files that instantiate one kind.
#pragma once

#include <type_traits>
#include <utility>

#include "Runtime/ScriptSerialization/ScriptFieldCategories.h"
#include "Runtime/ScriptSerialization/ScriptFieldConversions.h"
#include "Runtime/ScriptSerialization/SerializationCommandList.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTree.h"

namespace ScriptFieldHandlers
{
// These constants select the branches of the handlers below. They are used in if constexpr, so a
// branch for one kind may call methods that the other transfer types do not have.
template<class TF>
constexpr bool kWrite = std::is_same_v<TF, BinaryWriteTransfer>;
template<class TF>
constexpr bool kBinaryRead = std::is_same_v<TF, BinaryReadTransfer> || std::is_same_v<TF, SwappedBinaryReadTransfer>;
template<class TF>
constexpr bool kSwapped = std::is_same_v<TF, SwappedBinaryReadTransfer>;
template<class TF>
constexpr bool kConverting = std::is_same_v<TF, ConvertingReadTransfer>;
template<class TF>
constexpr bool kTypeTree = std::is_same_v<TF, TypeTreeBuildTransfer>;
template<class TF>
constexpr bool kRemap = std::is_same_v<TF, ReferenceRemapTransfer>;
// Covers the kinds that bring stored values into managed fields. The remap kind is left out,
// although it can also store references.
template<class TF>
constexpr bool kReads = kBinaryRead<TF> || kConverting<TF>;

template<class TF>
TF& TransferOf(const SerializationCommandContext& context)
{
    // The cast is unchecked: TF must be the type of the transfer the context was made for, so a
    // handler table may be used only with its own kind.
    return *static_cast<TF*>(context.transfer);
}

// Counts that cannot fit in the bytes left at the smallest stored size of one element are
// corruption: reported through the reader, and the array reads as empty. Elements that store
// nothing are never refused.
template<class Reader>
int32_t CheckedCount(Reader& reader, int64_t count, uint64_t bytesLeft, uint64_t minimumElementSize)
{
    // The negative test comes first because the cast would turn -1 into a huge unsigned number.
    // Dividing the bytes left avoids the overflow that multiplying the count could cause: with 10
    // bytes left and a minimum of 4, the limit is 2, so a count of 3 is refused.
    if (count < 0 || (minimumElementSize > 0 && uint64_t(count) > bytesLeft / minimumElementSize))
    {
        reader.ReportCorruption();
        return 0;
    }
    // Both callers pass a 32-bit count, so narrowing loses nothing.
    return int32_t(count);
}

template<class TF>
int32_t ReadBinaryCount(TF& transfer, uint64_t minimumElementSize)
{
    int32_t count = 0;
    // The count must be read before the bytes left are asked for, so that its own four bytes are
    // not counted as room for elements.
    transfer.Transfer(count);
    return CheckedCount(transfer.GetReader(), count, transfer.GetReader().GetBytesLeft(), minimumElementSize);
}

// After BeginArrayTransfer: the stored count checked against the stored element's size.
inline int32_t CheckedConvertingCount(ConvertingReadTransfer& transfer, int32_t count)
{
    // A stored array node has two children in order: the size, then the element. If either is
    // missing the minimum becomes 0, and then just a negative count is refused.
    const TypeTreeIterator array = transfer.GetActiveStoredNode();
    const TypeTreeIterator size = array.FirstChild();
    const TypeTreeIterator element = size.IsNull() ? size : size.NextSibling();
    const uint64_t minimum = element.IsNull() ? 0 : MinimumStoredNodeSize(element);
    // The elements start after the four-byte count. When that is at or past the end of the range,
    // the bytes left are taken as 0 instead of letting the unsigned subtraction wrap around.
    const uint64_t elements = transfer.GetActiveDataPosition() + 4;
    const uint64_t end = transfer.GetReader().GetRangeEnd();
    return CheckedCount(transfer.GetReader(), count, elements < end ? end - elements : 0, minimum);
}

// Opens the node of a stored array and its "Array" child and gives the checked count; false
// (nothing left open) when either is absent. The caller closes both after the elements.
inline bool BeginConvertingArray(ConvertingReadTransfer& transfer, const char* name, const char* typeName, int32_t& count)
{
    if (transfer.BeginTransfer(name, typeName, nullptr, true) == ConvertingReadTransfer::kNotFound)
        return false;
    int32_t storedCount = 0;
    if (!transfer.BeginArrayTransfer("Array", "Array", storedCount))
    {
        // The outer node is already open here and has to be closed, because the caller closes
        // nothing after a false result.
        transfer.EndTransfer();
        return false;
    }
    count = CheckedConvertingCount(transfer, storedCount);
    return true;
}

// One value through the kind's transfer under its type-tree name. References carry the
// script field's own type name, so the type tree and the converting read name them here.
template<class TF, ScriptFieldCategory C>
void TransferValue(TF& transfer, typename ScriptFieldTraits<C>::Native& value, const char* name, uint32_t metaFlags,
                   const char* referenceTypeName)
{
    if constexpr (C == kScriptFieldObjectReference && kTypeTree<TF>)
    {
        // Describes a reference as its two stored parts, 4 and 8 bytes, the 12 that
        // ScriptFieldMinimumStoredSize gives for one. The converting branch below looks the parts
        // up by these same names.
        transfer.BeginTransfer(name, referenceTypeName, &value, metaFlags);
        transfer.BeginTransfer("m_FileID", "int", nullptr, 1);
        transfer.SetByteSize(4);
        transfer.EndTransfer();
        transfer.BeginTransfer("m_PathID", "SInt64", nullptr, 1);
        transfer.SetByteSize(8);
        transfer.EndTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (C == kScriptFieldObjectReference && kConverting<TF>)
    {
        // When the field is absent the value keeps what the caller put in it, and no node is left
        // open.
        if (transfer.BeginTransfer(name, referenceTypeName, nullptr, true) == ConvertingReadTransfer::kNotFound)
            return;
        // Zero stands in for a part that the stored data lacks.
        int32_t fileID = 0;
        int64_t pathID = 0;
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
        // Without remapping, the file ID already holds the instance ID and the path ID is ignored.
        value.SetInstanceID(transfer.NeedsInstanceIDRemapping() ? MapFileIdentifierToInstanceID(fileID, pathID) : fileID);
        transfer.EndTransfer();
    }
    else
    {
        // The category's own node flags are added to the field's here. The reference branches
        // above can omit them because the traits give references none.
        transfer.Transfer(value, name, metaFlags | ScriptFieldTraits<C>::kNodeFlags);
    }
}

// The name a read finds the field under: a converting read whose stored data lacks the
// field's own name takes the first of its former names the data holds; every other kind
// uses the own name.
inline bool StoredNodeHasChild(const TypeTreeIterator& node, const char* name)
{
    // Looks at direct children only, so a field of the same name deeper in the tree does not
    // count.
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        if (TypeTreeStringEqual(child.GetName(), name))
            return true;
    return false;
}

template<class TF>
const char* ReadFieldName([[maybe_unused]] TF& transfer, const SerializationFieldDescriptor& field)
{
    if constexpr (kConverting<TF>)
    {
        // Without the attribute there is nothing to choose between, so the stored tree is not
        // searched.
        if (field.formerNameAttribute == nullptr)
            return field.name;
        // The search covers the node that is open now, so this must run before the field's own
        // node is opened.
        const TypeTreeIterator stored = transfer.GetActiveStoredNode();
        // The current name wins even when the data also holds a former one. For a field renamed
        // from "speed" to "velocity", data with both gives "velocity" and data with just "speed"
        // gives "speed".
        if (StoredNodeHasChild(stored, field.name))
            return field.name;
        for (int32_t i = 0;; ++i)
        {
            const char* former = ScriptingFieldGetAttributeText(field.field, field.formerNameAttribute, i);
            // A null text ends the list of former names. Returning the own name lets the caller's
            // lookup fail in the usual way, as for any absent field.
            if (former == nullptr)
                return field.name;
            if (StoredNodeHasChild(stored, former))
                return former;
        }
    }
    return field.name;
}

inline void InvokeInternalOnAfterDeserializeOnElements(const ManagedArrayView& view, ScriptingClassPtr styleClass)
{
    // A negative count, which marks a missing array, runs no iteration.
    for (int32_t i = 0; i < view.count; ++i)
        InvokeInternalOnAfterDeserialize(ScriptingArrayGetRef(view.array, i), styleClass);
}

// Transfers one field that is not an array. The kind picks the outer branch, and the shape of the
// category decides whether the stream works on managed memory directly, on the wrapper's engine
// record, or on a temporary engine value that is converted before a write or after a read.
template<class TF, ScriptFieldCategory C>
void FieldHandler(const SerializationCommandPayload& payload, SerializationCommandContext& context)
{
    using Traits = ScriptFieldTraits<C>;
    using N = typename Traits::Native;
    constexpr ScriptValueShape kShape = Traits::kShape;
    TF& transfer = TransferOf<TF>(context);
    const SerializationFieldDescriptor& field = payload.descriptor;
    // This may be null when there is no instance, as when a type tree is built from classes alone.
    // Each branch has to deal with that before it touches the slot.
    char* address = ScriptFieldAddress(context.target, field.offset);

    if constexpr (kTypeTree<TF>)
    {
        // Plain values are described at their own address; the others from a default.
        N value{};
        N* described = &value;
        if constexpr (kShape == ScriptValueShape::kPlain)
            if (address != nullptr)
                described = reinterpret_cast<N*>(address);
        TransferValue<TF, C>(transfer, *described, field.name, field.metaFlags, payload.referenceTypeName);
        if constexpr (Traits::kAlignAfter)
            transfer.Align();
    }
    else if constexpr (kRemap<TF> && C == kScriptFieldGUIStyle)
    {
        // The style's nine references are visited on a copy, which always goes back into
        // the field (a null field receives a new style).
        if (address == nullptr)
            return;
        // A null field leaves this default style in place, and the default is then visited like
        // any other.
        N value{};
        ScriptValueToNative<C>(address, value);
        transfer.Transfer(value, field.name, field.metaFlags);
        ScriptValueFromNative<C>(value, address, field.valueClass, transfer.GetFlags());
        InvokeInternalOnAfterDeserialize(ReadReferenceSlot(address), field.valueClass);
    }
    else if constexpr (kRemap<TF>)
    {
        static_assert(C == kScriptFieldObjectReference, "only references and styles are visited");
        if (address == nullptr)
            return;
        // The slot holds a managed object while the functor works on instance IDs, so the
        // reference is turned into an ID, remapped and turned back.
        int32_t instanceID = GetInstanceIDFromScriptingObject(ReadReferenceSlot(address));
        // The functor receives the transfer's current flags, so the field's flags must be pushed
        // before Remap and popped after it. A missed pop would leak them into the fields that
        // follow.
        if (field.metaFlags != 0)
            transfer.PushMetaFlag(field.metaFlags);
        const int32_t answer = transfer.GetGenerateIDFunctor()->Remap(instanceID, transfer.GetMetaFlags());
        // When references are just being collected the answer is dropped, and the store below puts
        // back the object for the unchanged ID.
        if (transfer.IsReadingPPtr())
            instanceID = answer;
        if (field.metaFlags != 0)
            transfer.PopMetaFlag();
        StoreScriptFieldReference(address, InstanceIDToScriptingObjectChecked(instanceID, transfer.GetFlags()));
    }
    else
    {
        if (address == nullptr)
            return;
        if constexpr (kWrite<TF>)
        {
            if constexpr (kShape == ScriptValueShape::kPlain)
            {
                // Plain managed memory is the engine value, so it is written without a copy. The
                // type name can be null throughout the write branch because TransferValue uses it
                // just for type trees and converting reads.
                TransferValue<TF, C>(transfer, *reinterpret_cast<N*>(address), field.name, field.metaFlags, nullptr);
            }
            else if constexpr (kShape == ScriptValueShape::kWrapper)
            {
                // A null field is written as a new object's defaults; the field stays null.
                if (N* record = GetWrapperRecord<N>(ReadReferenceSlot(address)))
                {
                    TransferValue<TF, C>(transfer, *record, field.name, field.metaFlags, nullptr);
                }
                else
                {
                    // The default has to be written in full: a sequential read has no marker for a
                    // null field and would otherwise take the next field's bytes for this one.
                    N value{};
                    TransferValue<TF, C>(transfer, value, field.name, field.metaFlags, nullptr);
                }
            }
            else
            {
                // Strings and references have no engine form in managed memory, so they pass
                // through a temporary. A null string is written as an empty one.
                N value{};
                ScriptValueToNative<C>(address, value);
                TransferValue<TF, C>(transfer, value, field.name, field.metaFlags, nullptr);
            }
        }
        else
        {
            const char* name = ReadFieldName(transfer, field);
            if constexpr (kShape == ScriptValueShape::kPlain)
            {
                TransferValue<TF, C>(transfer, *reinterpret_cast<N*>(address), name, field.metaFlags, nullptr);
            }
            else
            {
                // A sequential read overwrites a whole record, so an existing wrapper's record
                // takes it directly; the converting read needs the defaults of a new one.
                if constexpr (kShape == ScriptValueShape::kWrapper && kBinaryRead<TF>)
                {
                    // A null wrapper falls through to the temporary below, and
                    // ScriptValueFromNative then creates the managed object.
                    if (N* record = GetWrapperRecord<N>(ReadReferenceSlot(address)))
                    {
                        TransferValue<TF, C>(transfer, *record, name, field.metaFlags, nullptr);
                        if constexpr (C == kScriptFieldGUIStyle)
                            InvokeInternalOnAfterDeserialize(ReadReferenceSlot(address), field.valueClass);
                        // Returning before the alignment step loses nothing, because no wrapper
                        // category has kAlignAfter set.
                        return;
                    }
                }
                N value{};
                TransferValue<TF, C>(transfer, value, name, field.metaFlags, payload.referenceTypeName);
                // A field that the stored data lacks keeps its managed value, such as one set by a
                // constructor; storing the untouched temporary would replace it with the engine
                // default.
                if constexpr (kConverting<TF>)
                    if (!transfer.DidReadLastField())
                        return;
                ScriptValueFromNative<C>(value, address, field.valueClass, transfer.GetFlags());
                if constexpr (C == kScriptFieldGUIStyle)
                    InvokeInternalOnAfterDeserialize(ReadReferenceSlot(address), field.valueClass);
            }
        }
        // Values of one or two bytes are padded so that the next field starts aligned. Writes,
        // reads and the type tree must agree on this, or later fields shift.
        if constexpr (Traits::kAlignAfter)
            transfer.Align();
    }
}

// Elements of plain values move between the stream and the managed array as one block.
template<class TF, ScriptFieldCategory C>
void ReadBulkElements(TF& transfer, const SerializationCommandPayload& payload, ManagedArrayView& view, int32_t count)
{
    using N = typename ScriptFieldTraits<C>::Native;
    // The array gets its final size first because the bytes land straight in its memory. The count
    // must already have been checked against the bytes left.
    ResizeManagedArray(view, payload.descriptor.valueClass, payload.elementSize, count);
    // An empty array has no first element whose address could be taken.
    if (count == 0)
        return;
    void* elements = ScriptingArrayElementPtr(view.array, 0, payload.elementSize);
    // The size is computed in 64 bits: 200 million values of 16 bytes are 3.2 billion bytes, more
    // than a signed 32-bit number holds. One block read also relies on the managed elements being
    // exactly sizeof(N) apart.
    transfer.ReadDirect(elements, uint64_t(count) * sizeof(N));
    if constexpr (kSwapped<TF> && kScriptFieldComponentSize<C> > 1)
    {
        constexpr uint32_t kWidth = kScriptFieldComponentSize<C>;
        using Word = std::conditional_t<kWidth == 2, uint16_t, std::conditional_t<kWidth == 4, uint32_t, uint64_t>>;
        Word* words = static_cast<Word*>(elements);
        // Swapping goes by component, not by element: two Vector3f values are 24 bytes, so six
        // four-byte words are reversed one by one. Reversing a whole element would also change the
        // order of its components.
        const size_t wordCount = size_t(count) * sizeof(N) / kWidth;
        for (size_t i = 0; i < wordCount; ++i)
            SwapEndianInPlace(words[i]);
    }
}

// Transfers all elements of an array field through the view that ArrayHandler prepared. A read may
// replace the view's array, and ArrayHandler then stores the result in the field, so this handler
// does not touch the field itself.
template<class TF, ScriptFieldCategory C>
void ElementHandler(const SerializationCommandPayload& payload, SerializationCommandContext& context)
{
    using Traits = ScriptFieldTraits<C>;
    using N = typename Traits::Native;
    TF& transfer = TransferOf<TF>(context);
    const SerializationFieldDescriptor& field = payload.descriptor;
    ManagedArrayView& view = *context.arrayView;

    if constexpr (kTypeTree<TF>)
    {
        transfer.BeginTransfer(field.name, "vector", ScriptFieldAddress(context.target, field.offset), field.metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        // One default element describes the element type, so an empty or missing array gives the
        // same tree as a full one.
        N element{};
        TransferValue<TF, C>(transfer, element, "data", 0, payload.referenceTypeName);
        transfer.EndArrayTransfer();
        if constexpr (C == kScriptFieldUInt8)
            transfer.Align();
        transfer.EndTransfer();
        if constexpr (Traits::kAlignAfter)
            transfer.Align();
    }
    else if constexpr (kRemap<TF> && C == kScriptFieldGUIStyle)
    {
        // The styles are visited as engine copies and then all written back, in the same way as a
        // single style field.
        ScriptNativeVector<C> elements(kMemTempAlloc);
        VectorFromManagedArray<C>(view, payload.elementSize, elements);
        if (field.metaFlags != 0)
            transfer.PushMetaFlag(field.metaFlags);
        for (N& element : elements)
            transfer.Transfer(element, "data");
        if (field.metaFlags != 0)
            transfer.PopMetaFlag();
        ManagedArrayFromVector<C>(elements, view, field.valueClass, payload.elementSize, transfer.GetFlags());
        InvokeInternalOnAfterDeserializeOnElements(view, field.valueClass);
    }
    else if constexpr (kRemap<TF>)
    {
        static_assert(C == kScriptFieldObjectReference, "only references and styles are visited");
        dynamic_array<int32_t> instanceIDs(kMemTempAlloc);
        // A negative count is treated as empty, since converting it to size_t would ask for a huge
        // array.
        instanceIDs.resize(size_t(view.count > 0 ? view.count : 0));
        for (size_t i = 0; i < instanceIDs.size(); ++i)
            instanceIDs[i] = GetInstanceIDFromScriptingObject(ScriptingArrayGetRef(view.array, int32_t(i)));
        if (field.metaFlags != 0)
            transfer.PushMetaFlag(field.metaFlags);
        // Without write-back the functor still sees each ID, but the loop at the end stores the
        // objects for the original IDs.
        const bool writeBack = transfer.IsReadingPPtr();
        for (int32_t& instanceID : instanceIDs)
        {
            const int32_t answer = transfer.GetGenerateIDFunctor()->Remap(instanceID, transfer.GetMetaFlags());
            if (writeBack)
                instanceID = answer;
        }
        if (field.metaFlags != 0)
            transfer.PopMetaFlag();
        for (size_t i = 0; i < instanceIDs.size(); ++i)
            ScriptingArraySetRef(view.array, int32_t(i),
                                 InstanceIDToScriptingObjectChecked(instanceIDs[i], transfer.GetFlags()));
    }
    else if constexpr (kWrite<TF>)
    {
        // A missing array is written with count 0, so after reading it cannot be told apart from
        // an empty one.
        int32_t count = view.count > 0 ? view.count : 0;
        transfer.Transfer(count);
        if constexpr (kScriptFieldBulk<C>)
        {
            // The managed elements already have the stream's layout and go out as one block; with
            // a count of 0 there is no first element to point to.
            if (count > 0)
                transfer.GetWriter().Write(ScriptingArrayElementPtr(view.array, 0, payload.elementSize), uint64_t(count) * sizeof(N));
        }
        else
        {
            ScriptNativeVector<C> elements(kMemTempAlloc);
            VectorFromManagedArray<C>(view, payload.elementSize, elements);
            for (N& element : elements)
                TransferValue<TF, C>(transfer, element, "data", 0, nullptr);
        }
        // Small elements are packed without gaps and padded once at the end: three bytes follow
        // their count directly, and the alignment comes after the third.
        if constexpr (Traits::kAlignAfter)
            transfer.Align();
    }
    else if constexpr (kBinaryRead<TF>)
    {
        // For Vector3 the minimum is 12 bytes, so 100 bytes left allow at most 8 elements. This
        // check comes before any allocation based on the count.
        const int32_t count = ReadBinaryCount(transfer, ScriptFieldMinimumStoredSize(C));
        if constexpr (kScriptFieldBulk<C>)
        {
            ReadBulkElements<TF, C>(transfer, payload, view, count);
        }
        else
        {
            ScriptNativeVector<C> elements(kMemTempAlloc);
            elements.resize(size_t(count));
            for (N& element : elements)
                TransferValue<TF, C>(transfer, element, "data", 0, nullptr);
            ManagedArrayFromVector<C>(elements, view, field.valueClass, payload.elementSize, transfer.GetFlags());
            if constexpr (C == kScriptFieldGUIStyle)
                InvokeInternalOnAfterDeserializeOnElements(view, field.valueClass);
        }
        if constexpr (Traits::kAlignAfter)
            transfer.Align();
    }
    else
    {
        static_assert(kConverting<TF>);
        int32_t count = 0;
        // If the field is absent the view stays as it was, and a view without an array tells
        // ArrayHandler to store nothing.
        if (!BeginConvertingArray(transfer, ReadFieldName(transfer, field), "vector", count))
            return;
        ScriptNativeVector<C> elements(kMemTempAlloc);
        elements.resize(size_t(count));
        for (N& element : elements)
            TransferValue<TF, C>(transfer, element, "data", 0, payload.referenceTypeName);
        // The Array node was opened last and must be closed before the field's node.
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
        ManagedArrayFromVector<C>(elements, view, field.valueClass, payload.elementSize, transfer.GetFlags());
        if constexpr (C == kScriptFieldGUIStyle)
            InvokeInternalOnAfterDeserializeOnElements(view, field.valueClass);
    }
}

// Wraps every kind of array field: the accessor gets a view of the field's array, the element
// handler works on that view, and the result goes back where the kind allows it.
template<class TF>
void ArrayHandler(const SerializationCommandPayload& payload, SerializationCommandContext& context)
{
    ArrayFieldAccessor accessor;
    accessor.Init(context.target, payload, kReads<TF> || kRemap<TF>);
    ManagedArrayView view = accessor.Get();
    if constexpr (kRemap<TF>)
    {
        // The remap element handlers need an array to work on. This empty one reaches the field
        // just when references are being read, so collecting them leaves a null field null.
        if (view.count < 0)
            view = ManagedArrayView{ScriptingArrayNew(payload.descriptor.valueClass, payload.elementSize, 0), 0};
    }
    // The copy gives the element handler its own view but shares the cursor pointer. Sub-commands
    // taken by the element handler therefore also advance the outer run, which must continue
    // behind them.
    SerializationCommandContext elementContext = context;
    elementContext.arrayView = &view;
    payload.elementHandler(payload, elementContext);
    if constexpr (kReads<TF>)
    {
        // The count is still negative when a converting read found no stored array for a null
        // field; the field then stays null.
        if (view.count >= 0)
            accessor.Set(view);
    }
    else if constexpr (kRemap<TF>)
    {
        if (TransferOf<TF>(context).IsReadingPPtr())
            accessor.Set(view);
    }
}

template<class TF>
void NestedHandler(const SerializationCommandPayload& payload, SerializationCommandContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    const SerializationFieldDescriptor& field = payload.descriptor;
    // The sub-commands must be taken before any return. Otherwise a skipped field would leave them
    // on the shared cursor, and the outer run would apply them to the wrong object.
    SerializationCommandCursor commands = TakeSubCommands(*context.cursor, payload.subCommandCount);
    // Building a type tree needs no instance, so it goes on with a null target.
    if (context.target.data == nullptr && !kTypeTree<TF>)
        return;
    // The scratch must live until the sub-commands have run, because the target may refer to it.
    ScriptFieldScratch scratch;
    const SerializationTarget target = GetNestedFieldTarget(payload, context.target, scratch);
    if constexpr (kTypeTree<TF>)
    {
        transfer.BeginTransfer(field.name, field.typeName, ScriptFieldAddress(context.target, field.offset), field.metaFlags);
        RunSubCommands(commands, context.transfer, target);
        transfer.EndTransfer();
    }
    else if constexpr (kConverting<TF>)
    {
        // When the stored data lacks the field, none of its sub-commands run and there is no node
        // to close.
        if (transfer.BeginTransfer(ReadFieldName(transfer, field), field.typeName, nullptr, true) == ConvertingReadTransfer::kNotFound)
            return;
        RunSubCommands(commands, context.transfer, target);
        transfer.EndTransfer();
    }
    else if constexpr (kRemap<TF>)
    {
        if (field.metaFlags != 0)
            transfer.PushMetaFlag(field.metaFlags);
        RunSubCommands(commands, context.transfer, target);
        if (field.metaFlags != 0)
            transfer.PopMetaFlag();
    }
    else
    {
        // Sequential streams hold no marker for a nested object: its fields simply follow one
        // another.
        RunSubCommands(commands, context.transfer, target);
    }
}

template<class TF>
void NestedArrayElementHandler(const SerializationCommandPayload& payload, SerializationCommandContext& context)
{
    TF& transfer = TransferOf<TF>(context);
    const SerializationFieldDescriptor& field = payload.descriptor;
    // Taken once for the whole array and before any return, so the outer run moves past the
    // sub-commands even when there are no elements.
    const SerializationCommandCursor commands = TakeSubCommands(*context.cursor, payload.subCommandCount);
    ManagedArrayView& view = *context.arrayView;
    ScriptFieldScratch scratch;
    const auto runElement = [&](int32_t index) {
        // Running the commands uses up a cursor, so each element starts from a fresh copy; with a
        // shared one, the second element would find no commands left.
        SerializationCommandCursor cursor = commands;
        RunSubCommands(cursor, context.transfer, GetArrayElementTarget(view, index, payload, scratch));
    };

    if constexpr (kTypeTree<TF>)
    {
        transfer.BeginTransfer(field.name, payload.elementClassName, ScriptFieldAddress(context.target, field.offset), field.metaFlags);
        transfer.BeginArrayTransfer("Array", "Array", nullptr, 0);
        transfer.BeginTransfer("data", payload.elementClassName, nullptr, 0);
        const ScriptingClassPtr elementClass = field.valueClass;
        // The element type is described from its class alone, with no data. The first member
        // records whether the element is a class object or a struct.
        const SerializationTarget element{!ScriptingClassIsValueType(elementClass), nullptr, elementClass};
        SerializationCommandCursor cursor = commands;
        RunSubCommands(cursor, context.transfer, element);
        transfer.EndTransfer();
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
    else if constexpr (kRemap<TF>)
    {
        if (field.metaFlags != 0)
            transfer.PushMetaFlag(field.metaFlags);
        for (int32_t i = 0; i < view.count; ++i)
            runElement(i);
        if (field.metaFlags != 0)
            transfer.PopMetaFlag();
    }
    else if constexpr (kWrite<TF>)
    {
        int32_t count = view.count > 0 ? view.count : 0;
        transfer.Transfer(count);
        for (int32_t i = 0; i < count; ++i)
            runElement(i);
    }
    else if constexpr (kBinaryRead<TF>)
    {
        const int32_t count = ReadBinaryCount(transfer, payload.elementMinimumStoredSize);
        // The array must have its final size before the loop, since each element is filled in
        // place by its index.
        ResizeManagedArray(view, field.valueClass, payload.elementSize, count);
        for (int32_t i = 0; i < count; ++i)
            runElement(i);
    }
    else
    {
        static_assert(kConverting<TF>);
        int32_t count = 0;
        if (!BeginConvertingArray(transfer, ReadFieldName(transfer, field), payload.elementClassName, count))
            return;
        ResizeManagedArray(view, field.valueClass, payload.elementSize, count);
        for (int32_t i = 0; i < count; ++i)
        {
            // Each stored element has its own "data" node, opened and closed once per iteration.
            // An element whose node cannot be opened is skipped, and the later ones are still
            // tried.
            if (transfer.BeginTransfer("data", payload.elementClassName, nullptr, true) == ConvertingReadTransfer::kNotFound)
                continue;
            runElement(i);
            transfer.EndTransfer();
        }
        transfer.EndArrayTransfer();
        transfer.EndTransfer();
    }
}

// Runs a script's serialization callback as a command of its own, so its place in the command list
// decides whether it comes before or after the fields.
template<class TF>
void CallbackHandler(const SerializationCommandPayload& payload, SerializationCommandContext& context)
{
    // With no instance there is nothing to call, and a scratch target is not an object that the
    // script owns.
    if (context.target.data == nullptr || context.target.isScratch)
        return;
    // A write runs the before-callback and a read the after-callback. A remap runs the
    // before-callback in both modes, but the after-callback just when references are replaced. A
    // type tree build matches no branch and calls nothing.
    bool invoke = false;
    if constexpr (kWrite<TF>)
        invoke = payload.beforeSerialize != 0;
    else if constexpr (kReads<TF>)
        invoke = payload.afterDeserialize != 0;
    else if constexpr (kRemap<TF>)
        invoke = payload.beforeSerialize != 0 || (payload.afterDeserialize != 0 && TransferOf<TF>(context).IsReadingPPtr());
    if (!invoke)
        return;
    // The invocation unboxes the target of a value type's method: an unboxed struct is handed
    // over as the box it would sit in.
    char* target = static_cast<char*>(context.target.data) - (context.target.isObject ? 0 : 16);
    // A class object is passed unchanged, while a struct at 0x1050 is passed as 0x1040, so that
    // unboxing leads back to 0x1050.
    ScriptingInvocationNoArgs invocation(reinterpret_cast<ScriptingObjectPtr>(target), payload.callbackMethod);
    invocation.Invoke();
}

template<class TF, size_t... I>
SerializationKindHandlers MakeKindHandlers(TransferKindCode code, std::index_sequence<I...>)
{
    // Value initialization leaves the entries that are not filled below null.
    SerializationKindHandlers handlers{};
    handlers.code = code;
    if constexpr (kRemap<TF>)
    {
        // The remap kind gets just these two categories, because the static_assert in its handlers
        // rejects the others. Its command lists must therefore hold no other field categories.
        handlers.field[kScriptFieldObjectReference] = &FieldHandler<TF, kScriptFieldObjectReference>;
        handlers.element[kScriptFieldObjectReference] = &ElementHandler<TF, kScriptFieldObjectReference>;
        handlers.field[kScriptFieldGUIStyle] = &FieldHandler<TF, kScriptFieldGUIStyle>;
        handlers.element[kScriptFieldGUIStyle] = &ElementHandler<TF, kScriptFieldGUIStyle>;
    }
    else
    {
        ((handlers.field[I] = &FieldHandler<TF, ScriptFieldCategory(I)>), ...);
        ((handlers.element[I] = &ElementHandler<TF, ScriptFieldCategory(I)>), ...);
    }
    handlers.array = &ArrayHandler<TF>;
    handlers.nested = &NestedHandler<TF>;
    handlers.nestedArrayElement = &NestedArrayElementHandler<TF>;
    handlers.callback = &CallbackHandler<TF>;
    return handlers;
}

template<class TF>
SerializationKindHandlers MakeKindHandlers(TransferKindCode code)
{
    // The sequence runs from 0 to the category count minus 1 and instantiates the handlers for
    // each number, so a new category without ScriptFieldTraits stops the build here.
    return MakeKindHandlers<TF>(code, std::make_index_sequence<kScriptFieldCategoryCount>{});
}
}

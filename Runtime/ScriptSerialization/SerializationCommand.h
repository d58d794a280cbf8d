// The command records of script-field serialization: one command per serialized field, run
// over a managed instance. A list is flat: a nested class's commands, and the commands of
// one element of an array of nested classes, follow the command that owns them.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

// Low byte: the transfer kind; bit 0 of the high byte: a kind that visits references only.
using TransferKindCode = uint16_t;
enum : TransferKindCode
{
    kTransferKindBinaryRead = 1,
    kTransferKindSwappedBinaryRead = 2,
    kTransferKindBinaryWrite = 3,
    kTransferKindConvertingRead = 5,
    kTransferKindTypeTreeBuild = 6,
    kTransferKindReferenceRemap = 0x107,
    kTransferKindReferencesOnlyBit = 0x100,
};

// Meta flags the script fields add to the type-tree flags of the serialization layer.
enum : uint32_t
{
    kScriptFieldMetaFlag = 0x800,
    kScriptFieldBoolMetaFlag = 0x100,
    kScriptFieldCharMetaFlag = 0x2000000,
    kScriptFieldVectorNodeMetaFlag = 0x200000,
};

// What a field's value is transferred as; the pickers choose one per field or element.
enum ScriptFieldCategory : int32_t
{
    kScriptFieldUInt8,
    kScriptFieldSInt8,
    kScriptFieldSInt16,
    kScriptFieldUInt16,
    kScriptFieldSInt32,
    kScriptFieldUInt32,
    kScriptFieldSInt64,
    kScriptFieldUInt64,
    kScriptFieldFloat,
    kScriptFieldDouble,
    kScriptFieldString,
    kScriptFieldVector3,
    kScriptFieldVector2,
    kScriptFieldVector4,
    kScriptFieldRect,
    kScriptFieldQuaternion,
    kScriptFieldMatrix4x4,
    kScriptFieldBounds,
    kScriptFieldColor,
    kScriptFieldColor32,
    kScriptFieldLayerMask,
    kScriptFieldAnimationCurve,
    kScriptFieldGradient,
    kScriptFieldRectOffset,
    kScriptFieldGUIStyle,
    kScriptFieldObjectReference,
    kScriptFieldCategoryCount,
    kScriptFieldNoCategory = -1,
};

struct SerializationFieldDescriptor
{
    ScriptingFieldPtr field;
    const char* name;
    // The name of the field type's class (of the array type for arrays).
    const char* typeName;
    ScriptingClassPtr fieldClass;
    int32_t typeCode;
    // Counted from the start of the object header.
    int32_t offset;
    uint32_t metaFlags;
    // The class whose values the handler transfers: the field's, or the element's.
    ScriptingClassPtr valueClass;
    int32_t valueTypeCode;
    // The former-name attribute class when the field carries one, else null: converting
    // reads then also find the field under each former name.
    ScriptingClassPtr formerNameAttribute;
};

struct SerializationCommandContext;
struct SerializationCommandPayload;
using SerializationCommandHandler = void (*)(const SerializationCommandPayload& payload, SerializationCommandContext& context);

struct SerializationCommandPayload
{
    SerializationFieldDescriptor descriptor;
    // Array commands: what runs for the elements.
    SerializationCommandHandler elementHandler;
    const char* elementClassName;
    // "PPtr<$" + class name + ">" for references and arrays of references (interned).
    const char* referenceTypeName;
    // Nested classes and arrays of them: the commands that follow and belong to them.
    int64_t subCommandCount;
    // Arrays of nested classes: the fewest stored bytes one element can take.
    uint64_t elementMinimumStoredSize;
    // List fields: where the list keeps its items array and its size; -1 for array fields.
    int32_t listItemsOffset;
    int32_t listSizeOffset;
    int32_t elementSize;
    ScriptFieldCategory category;
    // Callback commands.
    ScriptingMethodPtr callbackMethod;
    uint8_t beforeSerialize;
    uint8_t afterDeserialize;
};

struct SerializationCommand
{
    SerializationCommandHandler handler;
    SerializationCommandPayload payload;
};

struct SerializationTarget
{
    // True when data is a managed object with its header, false for an unboxed value.
    bool isObject;
    void* data;
    ScriptingClassPtr klass;
    // A stand-in for an object the runtime failed to create: it absorbs what is read and
    // receives no method calls.
    bool isScratch = false;
};

struct SerializationCommandCursor
{
    const SerializationCommand* first;
    const SerializationCommand* current;
    const SerializationCommand* end;
    uint32_t remaining;
    uint32_t total;
};

// An array and its element count; count -1 means no array.
struct ManagedArrayView
{
    ScriptingArrayPtr array;
    int32_t count;
};

struct SerializationCommandContext
{
    SerializationTarget target;
    SerializationCommandCursor* cursor;
    void* transfer;
    ManagedArrayView* arrayView;
};

// The handlers of one transfer kind, by role. Entries of categories a kind never lists
// (the plain values of the references-only kind) are null.
struct SerializationKindHandlers
{
    TransferKindCode code;
    SerializationCommandHandler field[kScriptFieldCategoryCount];
    SerializationCommandHandler element[kScriptFieldCategoryCount];
    SerializationCommandHandler array;
    SerializationCommandHandler nested;
    SerializationCommandHandler nestedArrayElement;
    SerializationCommandHandler callback;
};

const SerializationKindHandlers& GetBinaryReadScriptFieldHandlers();
const SerializationKindHandlers& GetSwappedBinaryReadScriptFieldHandlers();
const SerializationKindHandlers& GetBinaryWriteScriptFieldHandlers();
const SerializationKindHandlers& GetConvertingReadScriptFieldHandlers();
const SerializationKindHandlers& GetTypeTreeBuildScriptFieldHandlers();
const SerializationKindHandlers& GetReferenceRemapScriptFieldHandlers();

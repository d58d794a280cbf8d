/*
 * Walks a managed class's metadata and turns the fields that pass the serialization rules into a
 * flat command array, then executes that array over an instance. Building is recursive:
 * BuildClassCommands goes up to the base classes first, InitSerializationBuildField accepts or
 * refuses a field, and BuildFieldCommand picks a handler or builds a nested class's commands in a
 * list of their own and appends them behind their owner. The owner's subCommandCount is what ties
 * the flat layout together, so building, size counting and running must agree on it. While
 * running, a cursor moves past a command before calling its handler, and the handler takes its own
 * sub-commands off the cursor with TakeSubCommands. The depthLimitReported flag is passed down
 * into nested lists and back up, so one build logs at most one depth warning.
 */
#include "Runtime/ScriptSerialization/SerializationCommandList.h"

#include <cstring>
#include <vector>

#include "Runtime/ScriptSerialization/ScriptFieldCategories.h"
#include "Runtime/ScriptSerialization/ScriptFieldClasses.h"
#include "Runtime/ScriptSerialization/ScriptFieldTargets.h"
#include "Runtime/ScriptSerialization/ScriptFieldTypeNames.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Class, array and list fields are refused from this depth on. Top-level fields have depth 0, so
// such fields are accepted at depths 0 to 7, and plain values inside the deepest accepted class,
// at depth 8, still get commands.
constexpr int32_t kMaxSerializationDepth = 8;
// Any one of these bits is enough to keep a field out.
constexpr uint32_t kFieldStaticInitOnlyNotSerialized = 0xB0;
constexpr uint32_t kFieldAccessMask = 0x0F;
constexpr uint32_t kFieldPublicAccess = 6;
}

// The state of one field while its command is built.
struct SerializationBuildField
{
    ScriptingFieldPtr field = nullptr;
    ScriptingClassPtr fieldClass = nullptr;
    int32_t typeCode = 0;
    uint32_t attributes = 0;
    const char* name = "";
    // Zero until CheckSerializationDepth sets the base flag. The flags PickCategory adds go into
    // the payload's copy, not here.
    uint32_t metaFlags = 0;
    // 0 for the fields of the class being built and of its bases, one more for each nested class
    // or array element passed through.
    int32_t depth = 0;
    ScriptingClassPtr declaringClass = nullptr;
    // The field through which the walked class was reached; null at the top level.
    const SerializationBuildField* parent = nullptr;
    // The former-name attribute class when the field carries former names.
    ScriptingClassPtr formerNameAttribute = nullptr;
};

namespace
{
// What one class walk needs. The classes and kind are held by reference, so they must outlive the
// build; a new context is made for each base class and each nested class.
struct BuildContext
{
    ScriptingClassPtr klass;
    ScriptingClassPtr startClass;
    const ScriptFieldClasses& classes;
    // The depth given to the fields of klass. A base walk keeps it, because inherited fields lie
    // at the same level as the class's own.
    int32_t depth;
    const SerializationKindHandlers& kind;
};

bool IsReferencesOnly(const SerializationKindHandlers& kind)
{
    return (kind.code & kTransferKindReferencesOnlyBit) != 0;
}

// Gives "Namespace::Class.field", or "Class.field" when the class has no namespace. The class is
// the one that declares the field, which for an inherited field is the base class.
core::string ScriptingFieldPath(const SerializationBuildField& state)
{
    const char* nameSpace = ScriptingClassGetNamespace(state.declaringClass);
    const char* className = ScriptingClassGetName(state.declaringClass);
    if (nameSpace != nullptr && nameSpace[0] != '\0')
        return FormatString("%s::%s.%s", nameSpace, className, state.name);
    return FormatString("%s.%s", className, state.name);
}

// Logs the chain of fields that led to the refused one, innermost first, by following the parent
// links. The links are build states on the callers' stacks, so this works only while the build is
// still inside them.
void ReportDepthLimit(const SerializationBuildField& state)
{
    core::string hierarchy;
    // Numbers are counted down here rather than read from each link: the link for an array is its
    // element state, whose depth is already one higher and would repeat the number of the field
    // below it.
    int32_t number = state.depth;
    for (const SerializationBuildField* link = &state; link != nullptr; link = link->parent)
        hierarchy += FormatString("%i: %s\n", number--, ScriptingFieldPath(*link).c_str());
    const core::string message = FormatString(
        "Serialization depth limit %i exceeded at '%s'. There may be an object composition cycle in one or more of your "
        "serialized classes.\n\nSerialization hierarchy:\n%s",
        kMaxSerializationDepth - 1, ScriptingFieldPath(state).c_str(), hierarchy.c_str());
    // On the main thread the class's script asset would be named; no registry of script
    // assets by class exists yet, so the message carries no instance ID.
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeWarning, 0);
}

// Decides whether a field is serialized and sets its base meta flag. The refusals come first, so
// neither public access nor an attribute can bring back a static, delegate, self-typed or too deep
// field.
bool CheckSerializationDepth(SerializationCommandList& list, ScriptingClassPtr declaringClass, SerializationBuildField& state,
                             const ScriptFieldClasses& classes)
{
    state.metaFlags = kScriptFieldMetaFlag;
    if ((state.attributes & kFieldStaticInitOnlyNotSerialized) != 0)
        return false;
    if (state.typeCode == kScriptingTypeClass)
    {
        if (classes.multicastDelegate != nullptr && ScriptingClassIsSubclassOf(state.fieldClass, classes.multicastDelegate))
            return false;
        // A class with a field of its own type would nest without end, so that field is dropped
        // silently; engine objects are exempt because they are stored as references. Only the
        // direct case is caught here: a list of the same class, or a cycle through a second class,
        // runs on until the depth limit stops it.
        if (state.fieldClass == declaringClass &&
            (classes.common.vornaEngineObject == nullptr || !ScriptingClassIsSubclassOf(state.fieldClass, classes.common.vornaEngineObject)))
            return false;
    }
    // Only classes, arrays and lists are cut off, since these can lead back to a class already
    // being walked. A plain value ends the recursion by itself and is accepted at any depth.
    if (state.depth >= kMaxSerializationDepth && (state.typeCode == kScriptingTypeClass || IsArrayOrList(state.fieldClass)))
    {
        // A cycle can reach the limit along many paths. The flag comes in from the parent list and
        // goes back through AppendList, so later paths stay silent.
        if (!list.depthLimitReported)
        {
            ReportDepthLimit(state);
            list.depthLimitReported = true;
        }
        return false;
    }
    if (std::strchr(state.name, '.') != nullptr)
        return false;
    if ((state.attributes & kFieldAccessMask) == kFieldPublicAccess)
        return true;
    // The attribute is asked of the class that declares the field, so in a base walk it is the
    // base class that is asked, not the class the build started from.
    if (classes.common.serializePrivateVariables != nullptr && ScriptingClassHasAttribute(declaringClass, classes.common.serializePrivateVariables))
        return true;
    return classes.common.serializeField != nullptr && ScriptingFieldHasAttribute(state.field, classes.common.serializeField);
}

// Fills the state from metadata and returns whether the field gets a command at all. Only a state
// for which this returned true may go to BuildFieldCommand, which relies on a non-null fieldClass.
bool InitSerializationBuildField(SerializationBuildField& state, const SerializationBuildField* parent, ScriptingFieldPtr field,
                                 ScriptingClassPtr declaringClass, const BuildContext& context, SerializationCommandList& list)
{
    state.field = field;
    state.fieldClass = ScriptingTypeGetClass(ScriptingFieldGetType(field));
    state.typeCode = ScriptingTypeGetTypeCode(ScriptingFieldGetType(field));
    state.attributes = ScriptingFieldGetFlags(field);
    state.name = ScriptingFieldGetName(field);
    state.metaFlags = 0;
    state.depth = context.depth;
    state.declaringClass = declaringClass;
    state.parent = parent;
    const ScriptingClassPtr formerName = context.classes.common.formerlySerializedAsAttribute;
    state.formerNameAttribute = ScriptingFieldHasAttribute(field, formerName) ? formerName : nullptr;
    // Has to come before CheckSerializationDepth, which passes the class on to class queries.
    if (state.fieldClass == nullptr)
        return false;
    return CheckSerializationDepth(list, declaringClass, state, context.classes);
}

// The picker shared by single fields and elements: the category of the value class, with the
// meta flags it adds; references reports whether the value can hold object references.
ScriptFieldCategory PickCategory(const SerializationBuildField& state, ScriptingFieldPtr field, uint32_t& metaFlags,
                                 bool& references, const ScriptFieldClasses& classes)
{
    references = false;
    // Primitive type codes decide alone. Boolean and char share a category with uint8 and uint16
    // and differ only by the added meta flag: a bool field ends with 0x800 | 0x100 = 0x900.
    switch (state.typeCode)
    {
        case kScriptingTypeBoolean: metaFlags |= kScriptFieldBoolMetaFlag; return kScriptFieldUInt8;
        case kScriptingTypeUInt8: return kScriptFieldUInt8;
        case kScriptingTypeChar: metaFlags |= kScriptFieldCharMetaFlag; return kScriptFieldUInt16;
        case kScriptingTypeUInt16: return kScriptFieldUInt16;
        case kScriptingTypeInt8: return kScriptFieldSInt8;
        case kScriptingTypeInt16: return kScriptFieldSInt16;
        case kScriptingTypeInt32: return kScriptFieldSInt32;
        case kScriptingTypeUInt32: return kScriptFieldUInt32;
        case kScriptingTypeInt64: return kScriptFieldSInt64;
        case kScriptingTypeUInt64: return kScriptFieldUInt64;
        case kScriptingTypeFloat: return kScriptFieldFloat;
        case kScriptingTypeDouble: return kScriptFieldDouble;
        case kScriptingTypeString: return kScriptFieldString;
        default: break;
    }
    const ScriptingClassPtr klass = state.fieldClass;
    const struct
    {
        ScriptingClassPtr klass;
        ScriptFieldCategory category;
    } kValueTypes[] = {
        {classes.common.vector3, kScriptFieldVector3}, {classes.common.vector2, kScriptFieldVector2},       {classes.common.vector4, kScriptFieldVector4},
        {classes.common.rect, kScriptFieldRect},       {classes.common.quaternion, kScriptFieldQuaternion}, {classes.common.matrix4x4, kScriptFieldMatrix4x4},
        {classes.common.bounds, kScriptFieldBounds},   {classes.common.color, kScriptFieldColor},           {classes.common.color32, kScriptFieldColor32},
        {classes.common.layerMask, kScriptFieldLayerMask},
    };
    // A class the runtime did not supply is null in the table; skipping null entries keeps it from
    // matching anything.
    for (const auto& entry : kValueTypes)
        if (entry.klass != nullptr && entry.klass == klass)
            return entry.category;
    if (ScriptingClassIsEnum(klass))
    {
        // An enum is transferred as its base integer, and only int32 and uint8 bases are
        // supported. Any other base logs an error naming the field and yields no category.
        const int32_t base = ScriptingTypeGetTypeCode(ScriptingClassGetEnumBaseType(klass));
        if (base == kScriptingTypeInt32)
            return kScriptFieldSInt32;
        if (base == kScriptingTypeUInt8)
            return kScriptFieldUInt8;
        LogMessage(FormatUnsupportedEnumMessage(field).c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
        return kScriptFieldNoCategory;
    }
    if (klass == classes.common.animationCurve && klass != nullptr)
        return kScriptFieldAnimationCurve;
    if (klass == classes.common.gradient && klass != nullptr)
        return kScriptFieldGradient;
    if (klass == classes.common.rectOffset && klass != nullptr)
        return kScriptFieldRectOffset;
    if (klass == classes.guiStyle && klass != nullptr)
    {
        // A style refers to its backgrounds and font.
        references = true;
        return kScriptFieldGUIStyle;
    }
    // Tested after the exact class matches, so a class listed above keeps its own category.
    if (state.typeCode == kScriptingTypeClass && classes.common.vornaEngineObject != nullptr && ScriptingClassIsSubclassOf(klass, classes.common.vornaEngineObject))
    {
        references = true;
        return kScriptFieldObjectReference;
    }
    return kScriptFieldNoCategory;
}

// Fills the parts common to single fields and arrays. The descriptor describes the field itself,
// while valueClass and valueTypeCode describe what is transferred: for an int array, the array
// class and the int class.
SerializationCommandPayload MakePayload(const SerializationBuildField& state, ScriptingClassPtr valueClass, int32_t valueTypeCode)
{
    SerializationCommandPayload payload{};
    SerializationFieldDescriptor& d = payload.descriptor;
    d.field = state.field;
    d.name = state.name;
    d.typeName = ScriptingClassGetName(state.fieldClass);
    d.fieldClass = state.fieldClass;
    d.typeCode = state.typeCode;
    d.offset = ScriptingFieldGetOffset(state.field);
    d.metaFlags = state.metaFlags;
    d.valueClass = valueClass;
    d.valueTypeCode = valueTypeCode;
    d.formerNameAttribute = state.formerNameAttribute;
    // Must be set explicitly: zero initialization would leave 0, which is kScriptFieldUInt8, and
    // MinimumStoredSize would then count array and nested commands as bytes.
    payload.category = kScriptFieldNoCategory;
    // -1 marks an array field; BuildArrayFieldCommand replaces both offsets for a list.
    payload.listItemsOffset = -1;
    payload.listSizeOffset = -1;
    return payload;
}

// The fewest stored bytes of the commands in [begin, end): a nested class adds its fields, an
// array its count only.
uint64_t MinimumStoredSize(const SerializationCommand* begin, const SerializationCommand* end, const SerializationKindHandlers& kind)
{
    uint64_t total = 0;
    for (const SerializationCommand* command = begin; command < end; ++command)
    {
        // The array test uses the handler because array commands carry no category. The element's
        // commands are skipped since an empty array stores none of them: with commands int, array
        // owning 2, a, b, float, the loop visits indexes 0, 1 and 4. A nested class's own command
        // adds nothing and is not skipped over, so its fields are counted as they follow.
        if (command->handler == kind.array)
        {
            total += 4;
            if (command->payload.elementHandler == kind.nestedArrayElement)
                command += command->payload.subCommandCount;
        }
        else if (command->payload.category != kScriptFieldNoCategory)
        {
            total += ScriptFieldMinimumStoredSize(command->payload.category);
        }
    }
    return total;
}

void Append(SerializationCommandList& list, SerializationCommandHandler handler, const SerializationCommandPayload& payload)
{
    list.Commands().push_back(SerializationCommand{handler, payload});
}

// Copies the nested commands behind the owner, which must have been appended just before with
// subCommandCount equal to nested.Size(). The two lists must be different objects, because the
// loop reads one while the other grows.
void AppendList(SerializationCommandList& list, const SerializationCommandList& nested)
{
    for (const SerializationCommand& command : nested.Commands())
        list.Commands().push_back(command);
    list.depthLimitReported = list.depthLimitReported || nested.depthLimitReported;
}

// Declared ahead because the walk is recursive: a field's nested class leads back here through
// BuildNestedList.
void BuildClassCommands(const BuildContext& context, SerializationCommandList& list, bool baseWalk,
                        const SerializationBuildField* parentField);

// Adds a command that calls the class's implementation of one callback method, if it has one. The
// command has no field, so its descriptor stays zeroed and Build leaves it out of the reference
// offsets.
void AddCallbackCommand(ScriptingMethodPtr interfaceMethod, const BuildContext& context, SerializationCommandList& list,
                        bool after, bool before)
{
    const ScriptingClassPtr receiver = context.classes.common.iSerializationCallbackReceiver;
    if (receiver == nullptr || interfaceMethod == nullptr || !ScriptingClassIsSubclassOf(context.klass, receiver))
        return;
    // The runtime finds implementations from an instance: an unconstructed one serves, held
    // only for the lookup. The interface's own method back means none.
    const ScriptingGCHandle probe = ScriptingGCHandleNewWithKind(ScriptingObjectNew(context.klass), kScriptingGCHandleStrong);
    const ScriptingMethodPtr method = ScriptingObjectGetVirtualMethod(ScriptingGCHandleGetTarget(probe), interfaceMethod);
    ScriptingGCHandleFree(probe);
    if (method == nullptr || method == interfaceMethod)
        return;
    SerializationCommandPayload payload{};
    payload.category = kScriptFieldNoCategory;
    payload.callbackMethod = method;
    payload.beforeSerialize = before ? 1 : 0;
    payload.afterDeserialize = after ? 1 : 0;
    Append(list, context.kind.callback, payload);
}

// Builds the commands of klass into a list of its own, starting from the parent list's flag.
void BuildNestedList(const BuildContext& context, ScriptingClassPtr klass, int32_t depth, const SerializationBuildField& via,
                     SerializationCommandList& parentList, SerializationCommandList& nested)
{
    nested.depthLimitReported = parentList.depthLimitReported;
    // klass is also the start class here, and the walk below is not a base walk, so a nested class
    // gets callback commands of its own around its fields.
    const BuildContext nestedContext{klass, klass, context.classes, depth, context.kind};
    BuildClassCommands(nestedContext, nested, false, &via);
}

// The element's commands are built before the array command is appended, since the payload needs
// their number and their minimum size. The payload is taken by value so it can be completed here.
void BuildNestedArrayCommands(const BuildContext& context, const SerializationBuildField& elementState, SerializationCommandPayload payload,
                              SerializationCommandList& list)
{
    if (!IsSerializableNestedClass(elementState.fieldClass))
        return;
    SerializationCommandList nested;
    BuildNestedList(context, elementState.fieldClass, elementState.depth, elementState, list, nested);
    // For a references-only kind an element without commands has nothing to visit, so the array is
    // left out too; the depth flag must still be handed back. Other kinds keep the array command
    // even with 0 sub-commands, because the array's count is part of the stored data.
    if (IsReferencesOnly(context.kind) && nested.IsEmpty())
    {
        list.depthLimitReported = list.depthLimitReported || nested.depthLimitReported;
        return;
    }
    payload.elementHandler = context.kind.nestedArrayElement;
    payload.subCommandCount = int64_t(nested.Size());
    payload.elementClassName = ScriptingClassGetName(elementState.fieldClass);
    // Can be 0 when the element class has no serialized fields, so code that divides by it has to
    // allow for that.
    payload.elementMinimumStoredSize =
        MinimumStoredSize(nested.Commands().begin(), nested.Commands().end(), context.kind);
    Append(list, context.kind.array, payload);
    AppendList(list, nested);
}

// Builds the one command of an array or list field. The element's class decides the handler: a
// category gives a plain element handler, and a nested class gives the element's commands behind
// the array command.
void BuildArrayFieldCommand(const BuildContext& context, const SerializationBuildField& state, SerializationCommandList& list)
{
    ScriptingClassPtr elementClass = nullptr;
    int32_t itemsOffset = -1;
    int32_t sizeOffset = -1;
    if (ScriptingClassIsGenericList(state.fieldClass))
    {
        // A list is transferred through its internal items array and size. If either field cannot
        // be found the list gets no command, as the offsets below would have nothing to point at.
        const ScriptingFieldPtr items = ScriptingGetListItemsField(state.fieldClass);
        const ScriptingFieldPtr size = ScriptingClassGetFieldByName(state.fieldClass, "_size");
        if (items == nullptr || size == nullptr)
            return;
        elementClass = ScriptingClassGetElementClass(ScriptingTypeGetClass(ScriptingFieldGetType(items)));
        itemsOffset = ScriptingFieldGetOffset(items);
        sizeOffset = ScriptingFieldGetOffset(size);
    }
    else
    {
        elementClass = ScriptingClassGetElementClass(state.fieldClass);
    }
    if (elementClass == nullptr)
        return;

    // The copy keeps the field's name, declaring class and parent, so the path in a depth message
    // still names the array field, while the class, type code and depth become the element's.
    SerializationBuildField elementState = state;
    elementState.fieldClass = elementClass;
    elementState.typeCode = ScriptingTypeGetTypeCode(ScriptingClassGetType(elementClass));
    // An array counts as one level, like a nested class: for an array at depth 0, the element
    // class's fields have depth 1.
    elementState.depth = state.depth + 1;

    SerializationCommandPayload payload = MakePayload(state, elementClass, elementState.typeCode);
    payload.listItemsOffset = itemsOffset;
    payload.listSizeOffset = sizeOffset;
    payload.elementSize = ScriptingClassArrayElementSize(elementClass);

    bool references = false;
    // The category is chosen by the element, but its flags go into the array's descriptor, so a
    // bool array carries the bool flag.
    const ScriptFieldCategory category = PickCategory(elementState, state.field, payload.descriptor.metaFlags, references, context.classes);
    if (category != kScriptFieldNoCategory)
    {
        const SerializationCommandHandler element = context.kind.element[category];
        // A null handler means the kind does not handle this category; a references-only kind also
        // drops elements that cannot hold references.
        if (element == nullptr || (IsReferencesOnly(context.kind) && !references))
            return;
        payload.elementHandler = element;
        if (category == kScriptFieldObjectReference)
        {
            payload.elementClassName = ScriptingClassGetName(elementClass);
            // Composed from the element's class, not the array's: an array of class Door gives
            // "PPtr<$Door>".
            payload.referenceTypeName = InternReferenceTypeName(payload.elementClassName);
        }
        Append(list, context.kind.array, payload);
        return;
    }
    // Elements of other type codes, such as an array inside an array, get no command.
    if (elementState.typeCode == kScriptingTypeValueType || elementState.typeCode == kScriptingTypeClass)
        BuildNestedArrayCommands(context, elementState, payload, list);
}

void BuildFieldCommand(const BuildContext& context, SerializationBuildField& state, SerializationCommandList& list)
{
    // Tested first: a list is itself a class and would otherwise be treated as a nested class with
    // its internal fields serialized.
    if (IsArrayOrList(state.fieldClass))
    {
        BuildArrayFieldCommand(context, state, list);
        return;
    }
    SerializationCommandPayload payload = MakePayload(state, state.fieldClass, state.typeCode);
    bool references = false;
    const ScriptFieldCategory category = PickCategory(state, state.field, payload.descriptor.metaFlags, references, context.classes);
    if (category != kScriptFieldNoCategory)
    {
        const SerializationCommandHandler handler = context.kind.field[category];
        if (handler == nullptr || (IsReferencesOnly(context.kind) && !references))
            return;
        payload.category = category;
        if (category == kScriptFieldObjectReference)
            payload.referenceTypeName = InternReferenceTypeName(payload.descriptor.typeName);
        Append(list, handler, payload);
        return;
    }
    if ((state.typeCode != kScriptingTypeValueType && state.typeCode != kScriptingTypeClass) || !IsSerializableNestedClass(state.fieldClass))
        return;
    // Built apart because the owner goes in front of its sub-commands and has to know their
    // number, and because a references-only kind may drop the owner altogether.
    SerializationCommandList nested;
    BuildNestedList(context, state.fieldClass, context.depth + 1, state, list, nested);
    // A callback command counts as content, so a nested class that has one is kept even if none of
    // its fields holds a reference.
    if (IsReferencesOnly(context.kind) && nested.IsEmpty())
    {
        list.depthLimitReported = list.depthLimitReported || nested.depthLimitReported;
        return;
    }
    payload.subCommandCount = int64_t(nested.Size());
    Append(list, context.kind.nested, payload);
    AppendList(list, nested);
}

// Appends one class level in a fixed order: before-serialize callback, base class fields from the
// top down, own fields, after-deserialize callback. For C derived from B, where B derives from
// gameBehaviour, that is callback, fields of B, fields of C, callback. Stored data follows this
// order, so changing it changes the layout.
void BuildClassCommands(const BuildContext& context, SerializationCommandList& list, bool baseWalk,
                        const SerializationBuildField* parentField)
{
    // Skipped in a base walk, so that each callback is added once per object and not once per
    // level of inheritance.
    if (!baseWalk)
        AddCallbackCommand(context.classes.common.iSerializationCallbackReceiverOnBeforeSerialize, context, list, false, true);

    const ScriptingClassPtr parent = ScriptingClassGetParent(context.klass);
    // The walk stops below the engine's own base classes, so their fields are not treated as
    // script fields.
    if (parent != nullptr && parent != context.classes.common.gameBehaviour && parent != context.classes.common.scriptableObject &&
        parent != context.classes.common.vornaEngineObject)
    {
        const BuildContext baseContext{parent, context.startClass, context.classes, context.depth, context.kind};
        BuildClassCommands(baseContext, list, true, nullptr);
    }

    std::vector<ScriptingFieldPtr> fields;
    ScriptingClassGetFields(context.klass, fields);
    for (ScriptingFieldPtr field : fields)
    {
        // The state lives on this stack frame, and nested builds point at it as their parent, so
        // it must not be kept after BuildFieldCommand returns.
        SerializationBuildField state;
        if (InitSerializationBuildField(state, parentField, field, context.klass, context, list))
            BuildFieldCommand(context, state, list);
    }

    if (!baseWalk)
        AddCallbackCommand(context.classes.common.iSerializationCallbackReceiverOnAfterDeserialize, context, list, true, false);
}
}

SerializationCommandList::SerializationCommandList() : m_Commands(kMemDynamicArray), m_ReferenceOffsets(kMemDynamicArray)
{
}

void SerializationCommandList::Build(SerializationCommandList& list, ScriptingClassPtr klass, const SerializationKindHandlers& kind,
                                     const ScriptFieldClasses& classes)
{
    const BuildContext context{klass, klass, classes, 0, kind};
    BuildClassCommands(context, list, false, nullptr);
    // The top-level commands only: a nested class's commands and an element's follow their owner.
    list.m_ReferenceOffsets.clear();
    // Steps over each owner's sub-commands: with commands int, nested owning 2, a, b, string, the
    // loop visits indexes 0, 1 and 4. Offsets of sub-commands are relative to another object, so
    // reading them from the top-level target would hit unrelated memory.
    for (size_t index = 0; index < list.m_Commands.size(); index += 1 + size_t(list.m_Commands[index].payload.subCommandCount))
    {
        const SerializationFieldDescriptor& field = list.m_Commands[index].payload.descriptor;
        // Callback commands have no field, and a value type lies inline, so neither has an object
        // pointer at its offset.
        if (field.field != nullptr && field.fieldClass != nullptr && !ScriptingClassIsValueType(field.fieldClass))
            list.m_ReferenceOffsets.push_back(field.offset);
    }
}

// The position is kept in a local cursor, not in the list, so one list can serve many runs, nested
// ones included. The cursor holds raw pointers into m_Commands, so the list must not change during
// a run.
void SerializationCommandList::Run(void* transfer, const SerializationTarget& target) const
{
    if (!target.isScratch && target.data != nullptr)
        for (int32_t offset : m_ReferenceOffsets)
            if (const void* object = *reinterpret_cast<void* const*>(ScriptFieldAddress(target, offset)))
            {
                // A prefetch is only a hint: it changes no result and does not fault, so the
                // address 32 bytes further on need not lie inside the object.
                __builtin_prefetch(object);
                __builtin_prefetch(static_cast<const char*>(object) + 32);
            }
    SerializationCommandCursor cursor{m_Commands.begin(), m_Commands.begin(), m_Commands.end(), uint32_t(m_Commands.size()),
                                      uint32_t(m_Commands.size())};
    RunSubCommands(cursor, transfer, target);
}

void RunSubCommands(SerializationCommandCursor& cursor, void* transfer, const SerializationTarget& target)
{
    SerializationCommandContext context{target, &cursor, transfer, nullptr};
    while (cursor.current != cursor.end)
    {
        // Advanced before the call, so that current already points at the first sub-command when
        // the handler takes them. A handler that left its sub-commands in place would have them
        // run here against the outer target.
        const SerializationCommand* command = cursor.current++;
        cursor.remaining = uint32_t(cursor.end - cursor.current);
        command->handler(command->payload, context);
    }
}

// Valid only while the owner's handler runs, with count equal to its subCommandCount. For commands
// nested owning 2, a, b, c, the returned cursor covers a and b, and the outer one continues at c
// with remaining 1. The count is not checked: one past the end would carry current beyond end, and
// the loop in RunSubCommands would not stop.
SerializationCommandCursor TakeSubCommands(SerializationCommandCursor& cursor, int64_t count)
{
    const SerializationCommand* begin = cursor.current;
    cursor.current += count;
    cursor.remaining = uint32_t(cursor.end - cursor.current);
    return SerializationCommandCursor{begin, begin, begin + count, uint32_t(count), uint32_t(count)};
}

// Classes, methods and fields through the runtime's metadata.
#include <cstring>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

// A missing image or name gives null, while a missing namespace is searched as the empty one.
ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name)
{
    return image == nullptr || name == nullptr ? nullptr : image->FindClass(nameSpace != nullptr ? nameSpace : "", name);
}

ScriptingImagePtr ScriptingGetCorlibImage()
{
    return &Managed::CoreLibrary();
}

const char* ScriptingClassGetName(ScriptingClassPtr klass)
{
    return klass->GetName();
}

const char* ScriptingClassGetNamespace(ScriptingClassPtr klass)
{
    return klass->GetNamespace();
}

// A class without an assembly gives the empty text here, never null; ScriptingClassGetImage passes
// that null on.
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass)
{
    return klass->GetAssembly() != nullptr ? klass->GetAssembly()->GetName() : "";
}

ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass)
{
    return klass->GetAssembly();
}

ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass)
{
    return klass->GetParent();
}

ScriptingClassPtr ScriptingClassGetDeclaringClass(ScriptingClassPtr klass)
{
    return klass->GetDeclaringClass();
}

ScriptingClassPtr ScriptingClassGetElementClass(ScriptingClassPtr klass)
{
    return klass == nullptr ? nullptr : klass->GetElementClass();
}

// A type and a class are the same metadata pointer in this runtime, so this and
// ScriptingTypeGetClass convert by returning their argument, null included.
ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass)
{
    return klass;
}

ScriptingClassPtr ScriptingTypeGetClass(ScriptingTypePtr type)
{
    return type;
}

// An int[] gives int, any type that is not an array gives itself, and null stays null.
ScriptingClassPtr ScriptingTypeGetClassOrElementClass(ScriptingTypePtr type)
{
    if (type != nullptr && type->IsArray())
        return type->GetElementClass();
    return type;
}

// Accepts only an object whose class is exactly System::Type. The comparison is by address and
// must precede the cast, since any managed object can be passed in; null and other objects give
// null.
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr systemType)
{
    static const Managed::Class& s_TypeClass = System::Type::StaticClass();
    if (systemType == nullptr || &systemType->GetClass() != &s_TypeClass)
        return nullptr;
    return Managed::ClassFromType(static_cast<System::Type*>(systemType));
}

ScriptingSystemTypePtr ScriptingClassGetSystemType(ScriptingClassPtr klass)
{
    return klass == nullptr ? nullptr : klass->GetTypeObject();
}

// Null on either side answers false, so the result of a failed class lookup can be passed straight
// in.
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && klass->IsSubclassOf(*base);
}

bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr candidate)
{
    return klass != nullptr && candidate != nullptr && klass->HasParent(*candidate);
}

// Like the other plain queries on a class here, this dereferences its argument, so the caller must
// have ruled out null.
bool ScriptingClassIsAbstract(ScriptingClassPtr klass)
{
    return klass->IsAbstract();
}

bool ScriptingClassIsInterface(ScriptingClassPtr klass)
{
    return klass->IsInterface();
}

bool ScriptingClassIsGeneric(ScriptingClassPtr klass)
{
    return klass->IsGenericDefinition();
}

bool ScriptingClassIsInflated(ScriptingClassPtr klass)
{
    return klass->IsGenericInstance();
}

// A null attribute class, as from a failed lookup, counts as not present; the class itself must
// not be null.
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute)
{
    return attribute != nullptr && klass->HasAttribute(*attribute);
}

bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute)
{
    return attribute != nullptr && field->HasAttribute(*attribute);
}

// Finds the text of the index-th attribute of the given class, counting from zero. The result
// points into the field's metadata and is not the caller's to free.
const char* ScriptingFieldGetAttributeText(ScriptingFieldPtr field, ScriptingClassPtr attribute, int32_t index)
{
    if (attribute == nullptr)
        return nullptr;
    for (const Managed::AttributeData& data : field->GetAttributes())
    {
        // The short circuit lets only attributes of the right class use up the index. With
        // attributes A, B, A and index 1, the first A lowers it to 0, B leaves it alone and the
        // second A is taken.
        if (data.type != attribute || index-- > 0)
            continue;
        // The first text argument wins. A matching attribute without one ends the search with null
        // instead of moving on to the next.
        for (const Managed::AttributeArgument& argument : data.arguments)
            if (argument.kind == Managed::AttributeArgument::kText)
                return argument.text;
        return nullptr;
    }
    return nullptr;
}

// Appends to the list and does not clear it, so results of several classes can be gathered in one
// vector.
void ScriptingClassGetNestedTypes(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out)
{
    const std::vector<const Managed::Class*>& nested = klass->GetNestedTypes();
    out.insert(out.end(), nested.begin(), nested.end());
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass)
{
    return klass->IsEnum();
}

bool ScriptingClassIsValueType(ScriptingClassPtr klass)
{
    return klass->IsValueType();
}

ScriptingTypePtr ScriptingClassGetEnumBaseType(ScriptingClassPtr klass)
{
    return klass->GetEnumBaseType();
}

uint32_t ScriptingClassGetFlags(ScriptingClassPtr klass)
{
    return klass->GetFlags();
}

int32_t ScriptingClassGetInstanceSize(ScriptingClassPtr klass)
{
    return static_cast<int32_t>(klass->GetInstanceSize());
}

// Takes the class of the element, whereas ScriptingArrayClassGetElementSize takes the array's
// class and looks up the element first.
int32_t ScriptingClassArrayElementSize(ScriptingClassPtr klass)
{
    return static_cast<int32_t>(klass->GetArrayElementSize());
}

int32_t ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass)
{
    const Managed::Class* element = arrayClass->GetElementClass();
    // A class with no element class, so not an array, gives 0; a caller that divides by this size
    // must check for it.
    return element != nullptr ? static_cast<int32_t>(element->GetArrayElementSize()) : 0;
}

// Sorts a type into a code by going from exact matches to broad groups; the order decides the
// result where a type fits several groups.
int32_t ScriptingTypeGetTypeCode(ScriptingTypePtr type)
{
    using Managed::ClassOf;
    if (type == nullptr)
        return 0;
    struct Code
    {
        const Managed::Class& klass;
        int32_t code;
    };
    // Built on the first call and kept. Each entry refers to the runtime's own class object, so
    // the loop below compares addresses and needs no names.
    static const Code kCodes[] = {
        {ClassOf<bool>::Get(), kScriptingTypeBoolean},  {ClassOf<char16_t>::Get(), kScriptingTypeChar},
        {ClassOf<int8_t>::Get(), kScriptingTypeInt8},    {ClassOf<uint8_t>::Get(), kScriptingTypeUInt8},
        {ClassOf<int16_t>::Get(), kScriptingTypeInt16},  {ClassOf<uint16_t>::Get(), kScriptingTypeUInt16},
        {ClassOf<int32_t>::Get(), kScriptingTypeInt32},  {ClassOf<uint32_t>::Get(), kScriptingTypeUInt32},
        {ClassOf<int64_t>::Get(), kScriptingTypeInt64},  {ClassOf<uint64_t>::Get(), kScriptingTypeUInt64},
        {ClassOf<float>::Get(), kScriptingTypeFloat},    {ClassOf<double>::Get(), kScriptingTypeDouble},
        {System::String::StaticClass(), kScriptingTypeString},
    };
    for (const Code& entry : kCodes)
        if (&entry.klass == type)
            return entry.code;
    if (type == &System::Object::StaticClass())
        return kScriptingTypeObject;
    // An int[] gets the single-dimension code, while an int[,] has rank 2 and is reported as an
    // ordinary class.
    if (type->IsArray())
        return type->GetRank() == 1 ? kScriptingTypeSingleDimensionArray : kScriptingTypeClass;
    // Tested ahead of the value-type check, so a generic struct reports as a generic instance and
    // not as a value type.
    if (type->IsGenericInstance())
        return kScriptingTypeGenericInstance;
    return type->IsValueType() ? kScriptingTypeValueType : kScriptingTypeClass;
}

// The number after the backtick is the count of type parameters. The assembly check keeps out a
// class of the same name defined by a game; the namespace is not compared.
bool ScriptingClassIsGenericList(ScriptingClassPtr klass)
{
    return klass != nullptr && klass->GetAssembly() == &Managed::CoreLibrary() && std::strcmp(klass->GetName(), "List`1") == 0;
}

// Picks the field by position, not by name, so it depends on the order in which the core library's
// list declares its fields. Null for other classes or when there are fewer than two fields.
ScriptingFieldPtr ScriptingGetListItemsField(ScriptingClassPtr klass)
{
    if (!ScriptingClassIsGenericList(klass) || klass->GetFields().size() < 2)
        return nullptr;
    return klass->GetFields()[1];
}

// Adds to what the vector already holds, as ScriptingClassGetFields does. The pointers refer to
// the runtime's metadata and are not owned by the caller.
void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out)
{
    const std::vector<Managed::Method*>& methods = klass->GetMethods();
    out.insert(out.end(), methods.begin(), methods.end());
}

void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& out)
{
    const std::vector<Managed::Field*>& fields = klass->GetFields();
    out.insert(out.end(), fields.begin(), fields.end());
}

ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr klass, const char* name)
{
    return klass == nullptr || name == nullptr ? nullptr : klass->GetFieldByName(name);
}

const char* ScriptingFieldGetName(ScriptingFieldPtr field)
{
    return field->GetName();
}

uint32_t ScriptingFieldGetFlags(ScriptingFieldPtr field)
{
    return field->GetFlags();
}

ScriptingClassPtr ScriptingFieldGetParentClass(ScriptingFieldPtr field)
{
    return field->GetParent();
}

int32_t ScriptingFieldGetOffset(ScriptingFieldPtr field)
{
    // The runtime places the fields of a value type from the value's first byte; callers count
    // every offset from the start of an object, whose header a boxed value has too.
    const Managed::Class* parent = field->GetParent();
    // A field 4 bytes into a struct is reported as 4 plus the header size; a field of a class
    // already counts from the object's start and is returned unchanged.
    return parent != nullptr && parent->IsValueType() ? field->GetOffset() + kScriptingObjectHeaderSize : field->GetOffset();
}

ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field)
{
    return field->GetType();
}

bool ScriptingFieldIsPublic(ScriptingFieldPtr field)
{
    // The access level is one number in the low bits, not a flag of its own, so the other bits are
    // masked off and the rest compared whole.
    return (field->GetFlags() & 0xf) == Managed::kFieldPublic;
}

const char* ScriptingMethodGetName(ScriptingMethodPtr method)
{
    return method->GetName();
}

ScriptingClassPtr ScriptingMethodGetClass(ScriptingMethodPtr method)
{
    return method->GetClass();
}

int32_t ScriptingMethodGetParamCount(ScriptingMethodPtr method)
{
    return method->GetParamCount();
}

// The index is passed on unchecked; keep it below ScriptingMethodGetParamCount.
ScriptingTypePtr ScriptingMethodGetParamType(ScriptingMethodPtr method, int32_t index)
{
    return method->GetParamType(index);
}

ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method)
{
    return method->GetReturnType();
}

bool ScriptingMethodIsInstance(ScriptingMethodPtr method)
{
    return method->IsInstance();
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute)
{
    return attribute != nullptr && method->HasAttribute(*attribute);
}

// Only the class is checked for null here; name, parameter count and flags go to the runtime's
// search as given.
ScriptingMethodPtr ScriptingClassFindMethod(ScriptingClassPtr klass, const char* name, int32_t paramCount, int32_t searchFlags)
{
    return klass == nullptr ? nullptr : klass->FindMethod(name, paramCount, searchFlags);
}

// The same search with no flags set.
ScriptingMethodPtr ScriptingClassFindMethodDefault(ScriptingClassPtr klass, const char* name, int32_t paramCount)
{
    return ScriptingClassFindMethod(klass, name, paramCount, 0);
}

// Names the field's type in full but the owning class by its short name. A missing type or owner
// leaves an empty text between the quotes, while the field itself must not be null.
core::string FormatUnsupportedEnumMessage(ScriptingFieldPtr field)
{
    const Managed::Class* type = field->GetType();
    const core::string typeName = type != nullptr ? type->GetFullName() : core::string();
    const Managed::Class* parent = field->GetParent();
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", typeName.c_str(), field->GetName(),
                        parent != nullptr ? parent->GetName() : "");
}

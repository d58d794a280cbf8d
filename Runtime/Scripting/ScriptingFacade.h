// The scripting facade: the only road from engine code to managed objects. Each function
// is one thin, typed operation over the managed runtime. Raise… functions never return:
// the exception unwinds the native frames (running destructors) to the managed caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"

class Object;
struct ScriptingArguments;

// --- Start and stop ---
bool InitializeScriptingRuntime(const core::string& configurationFolder, const core::string& dataFolder,
                                int32_t argumentCount, const char* const* arguments);
void CleanupScriptingRuntime();
void RegisterInternalCall(const char* name, const void* function);
ScriptingDomainPtr ScriptingDomainGet();
ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain);
void ScriptingThreadDetach(ScriptingThreadPtr thread);
ScriptingThreadPtr ScriptingThreadCurrent();

// --- Classes, methods and fields ---
enum : int32_t
{
    kScriptingSearchInstanceOnly = 1,
    kScriptingSearchStaticOnly = 2,
    kScriptingSearchNoParameters = 4,
    kScriptingSearchThisClassOnly = 8,
};

ScriptingClassPtr ScriptingClassFromName(ScriptingImagePtr image, const char* nameSpace, const char* name);
ScriptingImagePtr ScriptingGetCorlibImage();
const char* ScriptingClassGetName(ScriptingClassPtr klass);
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass);
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass);
ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetDeclaringClass(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetElementClass(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingTypeGetClass(ScriptingTypePtr type);
ScriptingClassPtr ScriptingTypeGetClassOrElementClass(ScriptingTypePtr type);
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr systemType);
ScriptingSystemTypePtr ScriptingClassGetSystemType(ScriptingClassPtr klass);
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr candidate);
bool ScriptingClassIsAbstract(ScriptingClassPtr klass);
bool ScriptingClassIsInterface(ScriptingClassPtr klass);
bool ScriptingClassIsGeneric(ScriptingClassPtr klass);
bool ScriptingClassIsInflated(ScriptingClassPtr klass);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attribute);
bool ScriptingFieldHasAttribute(ScriptingFieldPtr field, ScriptingClassPtr attribute);
// The first text argument of the index-th attribute of that class on the field (in the
// order written); null past the last one or when it has no text argument.
const char* ScriptingFieldGetAttributeText(ScriptingFieldPtr field, ScriptingClassPtr attribute, int32_t index);
void ScriptingClassGetNestedTypes(ScriptingClassPtr klass, std::vector<ScriptingClassPtr>& out);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
bool ScriptingClassIsValueType(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassGetEnumBaseType(ScriptingClassPtr klass);
// ECMA-335 type attributes; kScriptingClassSerializable is the one engine code tests.
enum : uint32_t
{
    kScriptingClassSerializable = 0x2000,
};
uint32_t ScriptingClassGetFlags(ScriptingClassPtr klass);
int32_t ScriptingClassGetInstanceSize(ScriptingClassPtr klass);
int32_t ScriptingClassArrayElementSize(ScriptingClassPtr klass);
// The element size of an array class.
int32_t ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass);
// The ECMA-335 element type (kScriptingType…): the primitives and string by their own codes,
// System.Object 28, single-dimension arrays 29, other arrays and classes 18, instantiated
// generic types 21, value types (enums included) 17; 0 for null.
int32_t ScriptingTypeGetTypeCode(ScriptingTypePtr type);
bool ScriptingClassIsGenericList(ScriptingClassPtr klass);
ScriptingFieldPtr ScriptingGetListItemsField(ScriptingClassPtr klass);
void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethodPtr>& out);
void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& out);
ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr klass, const char* name);
const char* ScriptingFieldGetName(ScriptingFieldPtr field);
uint32_t ScriptingFieldGetFlags(ScriptingFieldPtr field);
ScriptingClassPtr ScriptingFieldGetParentClass(ScriptingFieldPtr field);
// Counted from the start of an object, header included, also for the fields of value types.
int32_t ScriptingFieldGetOffset(ScriptingFieldPtr field);
ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field);
bool ScriptingFieldIsPublic(ScriptingFieldPtr field);
const char* ScriptingMethodGetName(ScriptingMethodPtr method);
ScriptingClassPtr ScriptingMethodGetClass(ScriptingMethodPtr method);
int32_t ScriptingMethodGetParamCount(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodGetParamType(ScriptingMethodPtr method, int32_t index);
ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method);
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attribute);
// Declaration order, then the parents unless flag 8; paramCount -1 = any arity.
ScriptingMethodPtr ScriptingClassFindMethod(ScriptingClassPtr klass, const char* name, int32_t paramCount, int32_t searchFlags);
ScriptingMethodPtr ScriptingClassFindMethodDefault(ScriptingClassPtr klass, const char* name, int32_t paramCount);

// --- Strings ---
ScriptingStringPtr ScriptingStringNew(const char* utf8);
ScriptingStringPtr ScriptingStringNewWithLength(const char* utf8, size_t byteCount);
// Null gives the empty string.
core::string ScriptingStringToUTF8(ScriptingStringPtr text);

namespace ICallString
{
inline bool IsNull(ScriptingStringPtr text)
{
    return text == nullptr;
}
inline core::string ToUTF8(ScriptingStringPtr text)
{
    return ScriptingStringToUTF8(text);
}
}

// --- Arrays, objects and boxing ---
// A negative length raises System.OverflowException.
ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int32_t elementSize, int64_t length);
// The same array held by a new strong handle (set in handle), its only reference. Off the main
// thread ScriptingArrayNew's floating array is not enough: a collection there could free it
// before the caller's handle holds it.
ScriptingArrayPtr ScriptingArrayNewInHandle(ScriptingClassPtr elementClass, int32_t elementSize, int64_t length,
                                            ScriptingGCHandle& handle);
ScriptingClassPtr ScriptingArrayClassOf(ScriptingClassPtr elementClass, int32_t rank);

// Fixed layout reads: no call into the runtime (internal-call bindings use these on every call).
inline int32_t ScriptingArrayLength(ScriptingArrayPtr array)
{
    return array == nullptr ? 0 : static_cast<int32_t>(*reinterpret_cast<const uint64_t*>(reinterpret_cast<const char*>(array) + 24));
}
// No bounds test: callers test script-supplied indices against ScriptingArrayLength.
inline void* ScriptingArrayElementPtr(ScriptingArrayPtr array, int32_t index, int32_t elementSize)
{
    return reinterpret_cast<char*>(array) + 32 + static_cast<int64_t>(index) * elementSize;
}
inline ScriptingObjectPtr* ScriptingArrayElementRefPtr(ScriptingArrayPtr array, int32_t index)
{
    return static_cast<ScriptingObjectPtr*>(ScriptingArrayElementPtr(array, index, 8));
}
inline ScriptingObjectPtr ScriptingArrayGetRef(ScriptingArrayPtr array, int32_t index)
{
    return *ScriptingArrayElementRefPtr(array, index);
}
inline ScriptingStringPtr ScriptingArrayGetStringRef(ScriptingArrayPtr array, int32_t index)
{
    return reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetRef(array, index));
}
// Through the runtime's reference store, so the counts stay right.
void ScriptingArraySetRef(ScriptingArrayPtr array, int32_t index, ScriptingObjectPtr value);
// A reference field of a value record (in an array element or a caller's out-parameter),
// through the same store.
void ScriptingStoreReference(ScriptingObjectPtr* slot, ScriptingObjectPtr value);

// A managed generic list (System.Collections.Generic.List`1) filled by the engine: its item
// array (null for an object that is no generic list), the array's element class, and the
// replacement of the items, the size and the version that every change bumps.
ScriptingArrayPtr ScriptingListGetItems(ScriptingObjectPtr list);
ScriptingClassPtr ScriptingListGetElementClass(ScriptingObjectPtr list);
void ScriptingListSetItems(ScriptingObjectPtr list, ScriptingArrayPtr items);
void ScriptingListSetSizeAndBumpVersion(ScriptingObjectPtr list, int32_t size);
// The list's size; -1 for an object that is no generic list.
int32_t ScriptingListGetSize(ScriptingObjectPtr list);
// The same reads and the size write for a fill that does several of them: the fields are found
// once. Every field is null for an object that is no generic list.
struct ScriptingListView
{
    ScriptingArrayPtr items = nullptr;
    ScriptingClassPtr elementClass = nullptr;
    int32_t* size = nullptr;
    int32_t* version = nullptr;
};
ScriptingListView ScriptingListViewOf(ScriptingObjectPtr list);
// As ScriptingListSetSizeAndBumpVersion.
inline void ScriptingListSetSizeAndBumpVersion(const ScriptingListView& view, int32_t size)
{
    if (view.size == nullptr || view.version == nullptr)
        return;
    *view.size = size;
    ++*view.version;
}

// Fields zeroed, no constructor run; null when the runtime throws while allocating.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass);
// A new (floating) object kept across calls that reference and release it, then floating again
// for the caller.
void ScriptingObjectRetain(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingObjectReleaseFloating(ScriptingObjectPtr object);
// Exceptions propagate (for internal calls).
void ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object);
void ScriptingObjectRunConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
void ScriptingObjectInitLogException(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingObjectNewForNative(ScriptingClassPtr klass, Object* native);
ScriptingObjectPtr ScriptingObjectNewForNativeWithConstructor(ScriptingClassPtr klass, Object* native,
                                                              ScriptingExceptionPtr* exception);
ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object);
ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method);
ScriptingObjectPtr ScriptingBoxValue(ScriptingClassPtr valueClass, const void* value);
void* ScriptingUnbox(ScriptingObjectPtr boxed);

// The wrapper's first field (after the header) is the cached native pointer.
inline void* GetCachedPtrFromScriptingObject(ScriptingObjectPtr wrapper)
{
    return wrapper == nullptr ? nullptr : *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + kScriptingObjectHeaderSize);
}
inline void SetCachedPtrInScriptingObject(ScriptingObjectPtr wrapper, void* native)
{
    *reinterpret_cast<void**>(reinterpret_cast<char*>(wrapper) + kScriptingObjectHeaderSize) = native;
}
inline ScriptingObjectPtr ReturnNull()
{
    return nullptr;
}

// --- Invocation: a managed exception never crosses these; the result is then null ---
enum : int32_t
{
    // The arguments travel as one object array, converted by the runtime.
    kScriptingInvokeArgumentsAsObjectArray = 1,
};
// Fewer arguments than the method has parameters give an ArgumentException ("Parameter count
// mismatch.") without calling; trailing extra arguments are ignored.
ScriptingObjectPtr ScriptingInvokeMethod(ScriptingMethodPtr method, ScriptingObjectPtr target, ScriptingArguments& arguments,
                                         ScriptingExceptionPtr* exception, int32_t options);
// arguments: one address per parameter, or null for a method without parameters (null for a
// method with parameters gives the same ArgumentException).
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethodPtr method, ScriptingObjectPtr target, void** arguments,
                                         ScriptingExceptionPtr* exception);
// Hands an exception no managed code caught to the runtime's unhandled-exception handlers.
void ScriptingUnhandledException(ScriptingExceptionPtr exception);

// --- GC handles and collection ---
enum ScriptingGCHandleKind : uint32_t
{
    kScriptingGCHandleWeak = 0,
    kScriptingGCHandleStrong = 1,
    kScriptingGCHandlePinned = 2,
};
// Of the pinned strong kind.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object);
ScriptingGCHandle ScriptingGCHandleNewWithKind(ScriptingObjectPtr object, ScriptingGCHandleKind kind);
// Null for a freed or invalid handle.
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
// An invalid handle is ignored.
void ScriptingGCHandleFree(ScriptingGCHandle handle);
void ScriptingCollectGarbage();

struct ScriptingLivenessState;
using ScriptingLivenessCallback = void (*)(ScriptingObjectPtr* objects, int32_t count, void* userData);
using ScriptingLivenessLockCallback = void (*)();
// onEnd runs just after the collector's lock is released, onBegin just before it is taken.
ScriptingLivenessState* ScriptingLivenessBegin(ScriptingClassPtr filter, int32_t capacity, ScriptingLivenessCallback callback,
                                               void* userData, ScriptingLivenessLockCallback onEnd,
                                               ScriptingLivenessLockCallback onBegin);
void ScriptingLivenessFromStatics(ScriptingLivenessState* state);
void ScriptingLivenessFromRoot(ScriptingLivenessState* state, ScriptingObjectPtr root);
void ScriptingLivenessEnd(ScriptingLivenessState* state);

// --- Raising managed exceptions (never return) ---
[[noreturn]] void RaiseVornaException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseIndexOutOfRangeException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseInvalidOperationException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseInvalidCastException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A core-library exception class by namespace and name.
[[noreturn]] void RaiseManagedExceptionFormatted(const char* nameSpace, const char* name, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
[[noreturn]] void RaiseArgumentNullException(const char* parameterName);
[[noreturn]] void RaiseNullExceptionNoMessage();
[[noreturn]] void RaiseNullExceptionObjectNull();

template<class T>
inline T* ReturnNonNullOrRaise(T* pointer)
{
    if (pointer == nullptr)
        RaiseNullExceptionObjectNull();
    return pointer;
}
template<class T>
inline T ReturnNonNullOrRaiseInt(T handle)
{
    if (handle == 0)
        RaiseNullExceptionObjectNull();
    return handle;
}

// The native engine object behind a managed engine-object reference (T derives from Object);
// a null reference or a destroyed object raises NullReferenceException with an empty text.
template<class T>
inline T* GetNativeObjectOrThrow(ScriptingObjectPtr reference)
{
    void* native = GetCachedPtrFromScriptingObject(reference);
    if (native == nullptr)
        RaiseNullExceptionNoMessage();
    return static_cast<T*>(static_cast<Object*>(native));
}
// The native record behind a managed handle object (its first field, ptr); a null or
// released handle object raises NullReferenceException "GetRef".
template<class T>
inline T* GetNativeHandleOrThrow(ScriptingObjectPtr handle)
{
    void* record = GetCachedPtrFromScriptingObject(handle);
    if (record == nullptr)
        RaiseNullException("GetRef");
    return static_cast<T*>(record);
}

// --- Stack traces ---
// The log's stack-trace extractor (LogStackTraceExtractor). Once cleaned, the console's trace
// (stackTrace) is the cleaned one too; the raw text stays there only when cleaning failed.
void ExtractManagedStackTrace(const char* message, core::string& strippedStackTrace, core::string& stackTrace, int32_t errorNumber,
                              core::string& file, int32_t* line, uint32_t mode, int32_t instanceID);
// False (processed untouched) when the engine assembly cannot clean it.
bool PostprocessStackTrace(const char* stackTrace, core::string& processed);

struct ScriptingExceptionRecord
{
    core::string message;
    core::string strippedStackTrace;
    core::string stackTrace;
    int32_t errorNumber = 0;
    core::string file;
    int32_t line = 0;
};
void ExtractExceptionStringAndStack(ScriptingExceptionPtr exception, ScriptingExceptionRecord& record);

// --- Script-field support ---
core::string FormatUnsupportedEnumMessage(ScriptingFieldPtr field);

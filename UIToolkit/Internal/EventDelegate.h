// EventDelegate: the toolkit's configurable callback. An entry names a method either as a
// target behaviour and a method name (data a scene stores) or as a direct delegate given in
// code; named methods are found once over the class metadata and their arguments come from
// Argument records (a fixed value, or a member of a source object read by name). Only what a
// class registered can be reached, so stored data calls nothing a class did not expose.
// Callback lists are changed and fired only through the static operations.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class String;
class Type;
}

namespace Managed
{
class Field;
class Method;
}

class EventDelegate : public System::Object
{
    VORNA_CLASS(EventDelegate, System::Object)
public:
    class Handler : public System::MulticastDelegate
    {
        VORNA_CLASS(Handler, System::MulticastDelegate)
    };

    class Argument : public System::Object
    {
        VORNA_CLASS(Argument, System::Object)
    public:
        void Construct();
        void ConstructWithMember(VornaEngine::Object* fromSource, System::String* name);
        void ConstructWithValue(System::Object* value);
        // The fixed value, else the source's public property, else its public field (looked up
        // once), else the source itself.
        Managed::Ref<System::Object> GetValue();
        void SetValue(System::Object* value) { storedValue = value; }
        // Of the fixed value, else of the source (not of its member); void without either.
        Managed::Ref<System::Type> GetArgumentType();

        Managed::Ref<VornaEngine::Object> source;
        Managed::Ref<System::String> memberName;
        Managed::Ref<System::Object> storedValue;
        Managed::Ref<System::Type> expectedType;
        bool isResolved = false;
        // The member found by the lookup (metadata records, not references).
        const Managed::Method* propertyInfo = nullptr;
        const Managed::Field* fieldInfo = nullptr;
    };

    using List = System::Collections::Generic::List<Managed::Ref<EventDelegate>>;

    void Construct() {}
    void ConstructWithDelegate(Handler* call) { SetDelegate(call); }
    void ConstructWithTarget(VornaEngine::GameBehaviour* behaviour, System::String* name) { SetTargetAndMethod(behaviour, name); }

    Managed::Ref<VornaEngine::GameBehaviour> GetTarget() const { return target; }
    void SetTarget(VornaEngine::GameBehaviour* value);
    Managed::Ref<System::String> GetMethodName() const { return methodName; }
    void SetMethodName(System::String* value);
    Managed::Ref<System::Array> GetParameters();
    bool GetIsValid();
    bool GetIsEnabled();

    void SetDelegate(Handler* call);
    void SetTargetAndMethod(VornaEngine::GameBehaviour* behaviour, System::String* name);
    void Clear();
    void Resolve();
    // True when something was called or attempted; false when no method could be found.
    bool Invoke();

    bool Equals(const System::Object* other) const override;
    int32_t GetHashCode() const override;
    Managed::Ref<System::String> ToString();

    static Managed::Ref<System::String> GetDelegateMethodName(System::MulticastDelegate* call);
    static bool IsValidDelegate(System::MulticastDelegate* call);
    static void InvokeAll(List* list);
    static bool IsAnyValid(List* list);
    static Managed::Ref<EventDelegate> SetOnList(List* list, Handler* call);
    static void SetEntryOnList(List* list, EventDelegate* entry);
    static Managed::Ref<EventDelegate> Add(List* list, Handler* call) { return AddWithMode(list, call, false); }
    static Managed::Ref<EventDelegate> AddWithMode(List* list, Handler* call, bool once);
    static void AddEntry(List* list, EventDelegate* entry);
    static void AddEntryWithMode(List* list, EventDelegate* entry, bool once);
    static bool Remove(List* list, Handler* call);
    static bool RemoveEntry(List* list, EventDelegate* entry);

    Managed::Ref<VornaEngine::GameBehaviour> target;
    Managed::Ref<System::String> methodName;
    Managed::Ref<System::Array> parameters;
    bool oneShot = false;
    Managed::Ref<Handler> cachedCallback;
    bool isRawDelegate = false;
    bool isCached = false;
    const Managed::Method* method = nullptr;
    Managed::Ref<System::Array> argumentBuffer;

private:
    // Resolves first; true, with the answer, when a raw callback (yes) or a missing target (no)
    // settles a validity or enabled query.
    bool AnsweredByTarget(bool& answer);
    // Every field but oneShot (the argument buffer too when asked).
    void ResetCache(bool includeNames);
    bool EqualsDelegate(System::MulticastDelegate* call);
    void CallWithArguments();
    void LogUnfitArguments(System::String* message);
    static int32_t HashSeed();
    static inline bool s_HashSeedSet = false;

public:
    // The string hash of a fixed text, taken on first use; every entry hashes to it.
    static inline int32_t hashSeed = 0;
};

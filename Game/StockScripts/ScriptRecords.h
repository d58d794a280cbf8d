// Data-only stock behaviours: a list of records (an object, three vectors and a flag) a script
// appends to, and a holder of a few serialized settings.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class Array;
}

class ObjectRecord : public System::Object
{
    VORNA_CLASS(ObjectRecord, System::Object)
public:
    Managed::Ref<VornaEngine::Object> target;
    VornaEngine::Vector3 first;
    VornaEngine::Vector3 second;
    VornaEngine::Vector3 third;
    bool flag;
};

class ObjectRecordList : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ObjectRecordList, VornaEngine::GameBehaviour)
public:
    using RecordList = System::Collections::Generic::List<Managed::Ref<ObjectRecord>>;
    void Construct();
    void AddRecord(VornaEngine::Object* target, bool flag, const VornaEngine::Vector3& first, const VornaEngine::Vector3& second,
                   const VornaEngine::Vector3& third);

    Managed::Ref<RecordList> records;
};

class ParameterHolder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ParameterHolder, VornaEngine::GameBehaviour)
public:
    void Construct();

    Managed::Ref<System::Collections::Generic::List<Managed::Ref<System::Object>>> items;
    float low;
    float middle;
    float high;
    bool active;
    int32_t count;
    Managed::Ref<System::Array> labels;
};

/*
 * Fills in the starting values of two data holders; ObjectRecordList also wraps loose arguments
 * into records and appends them to the list its constructor made.
 */
#include "Game/StockScripts/ScriptRecords.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace StockNames = GameNames::StockScripts;

void ObjectRecordList::Construct()
{
    // AddRecord appends without a null test, so the list has to exist from construction on.
    records = Managed::New<RecordList>();
}

// A new record is made per call and nothing is compared, so adding the same target twice gives two
// entries in call order. The record keeps a reference to the target but its own copies of the
// vectors.
void ObjectRecordList::AddRecord(VornaEngine::Object* target, bool flag, const VornaEngine::Vector3& first, const VornaEngine::Vector3& second,
                                 const VornaEngine::Vector3& third)
{
    Managed::Ref<ObjectRecord> record = Managed::New<ObjectRecord>();
    record->target = target;
    record->first = first;
    record->second = second;
    record->third = third;
    record->flag = flag;
    records->Add(record);
}

void ParameterHolder::Construct()
{
    items = Managed::New<System::Collections::Generic::List<Managed::Ref<System::Object>>>();
    low = 0.5f;
    middle = 1.0f;
    high = 2.0f;
    active = true;
    count = 1;
    // The array is fixed at two entries, and the loop below reads as many labels from StockNames;
    // the two counts have to change together.
    labels = System::Array::NewOf<Managed::Ref<System::String>>(2);
    for (int32_t i = 0; i < 2; ++i)
        labels->SetRef(i, System::String::New(StockNames::kParameterLabels[i]).Get());
}

VORNA_CLASS_BEGIN(ObjectRecord, "", "ObjectRecord", GetGameAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(target).Public();
    VORNA_FIELD(first).Public();
    VORNA_FIELD(second).Public();
    VORNA_FIELD(third).Public();
    VORNA_FIELD(flag).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ObjectRecordList, "", "ObjectRecordList", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(records).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(AddRecord);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ParameterHolder, "", "ParameterHolder", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(items).Public();
    VORNA_FIELD(low).Public();
    VORNA_FIELD(middle).Public();
    VORNA_FIELD(high).Public();
    VORNA_FIELD(active).Public();
    VORNA_FIELD(count).Public();
    VORNA_FIELD(labels).Public();
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

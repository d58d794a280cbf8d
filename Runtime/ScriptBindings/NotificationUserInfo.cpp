/*
 * Converts a notification's user information between managed hashtables and the engine's
 * NotificationValue tree, in both directions. Each direction starts at a dictionary of depth 0 and
 * recurses through a pair of functions, one for any value and one for dictionaries, adding one
 * level per container. Values that are null, empty of kind or nested too deeply are left out by
 * the container around them. On the way in, a key that is no string or a value of an unsupported
 * type raises an exception instead. No state is kept between calls.
 */
#include "Runtime/ScriptBindings/NotificationUserInfo.h"

#include "Platform/ManagedRuntime/ArrayList.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/DateTime.h"
#include "Platform/ManagedRuntime/Hashtable.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace notificationuserinfo
{
// 2001-01-01 00:00 UTC in ticks since 0001-01-01.
constexpr int64_t kReferenceDateTicks = 631139040000000000LL;

// Being noreturn, it may end FromScripting without a return value there, and the checks that call
// it need no else.
[[noreturn]] void RaiseInvalidKeyValue()
{
    RaiseVornaException("Invalid key/value type.");
}

// Declared ahead because dictionaries and values call each other.
Managed::Ref<System::Collections::Hashtable> ToScriptingDictionary(const NotificationValue& dictionary, int depth);

// A null result means "leave this value out"; the two container loops test for it before adding.
Managed::Ref<System::Object> ToScripting(const NotificationValue& value, int depth)
{
    // The limit itself is still converted: values of the outermost dictionary have depth 1, the
    // elements of an array among them depth 2, and so on up to and including kMaxDepth.
    if (depth > NotificationValue::kMaxDepth)
        return nullptr;
    switch (value.kind)
    {
        // The depth is passed on unchanged, since the dictionary sits at this level; its entries
        // add the one.
        case NotificationValue::kDictionary: return ToScriptingDictionary(value, depth);
        case NotificationValue::kArray:
        {
            Managed::Ref<System::Collections::ArrayList> list = Managed::New<System::Collections::ArrayList>();
            for (const NotificationValue& element : value.elements)
            {
                // A skipped element leaves no gap, so later ones move up: of three elements with
                // an unconvertible second, the list holds two.
                Managed::Ref<System::Object> converted = ToScripting(element, depth + 1);
                if (converted)
                    list->Add(converted.Get());
            }
            return list;
        }
        case NotificationValue::kString: return System::String::New(value.text);
        // Raw bytes become a list of boxed bytes, the shape FromScripting recognises as data
        // again.
        case NotificationValue::kData:
        {
            Managed::Ref<System::Collections::ArrayList> list = Managed::New<System::Collections::ArrayList>();
            for (uint8_t byte : value.bytes)
                list->Add(Managed::Box(byte).Get());
            return list;
        }
        case NotificationValue::kDate:
        {
            // The number is seconds from the reference date. With 10,000,000 ticks to a second,
            // 1.5 adds 15,000,000 ticks; a fraction of a tick is cut off.
            const int64_t ticks = static_cast<int64_t>(value.number * double(System::DateTime::kTicksPerSecond)) + kReferenceDateTicks;
            return Managed::Box(System::DateTime::FromTicks(ticks, System::kDateTimeUnspecified));
        }
        // Booleans and both integer kinds share the integer field; dates, floats and doubles share
        // number.
        case NotificationValue::kBool: return Managed::Box(value.integer != 0);
        case NotificationValue::kInt32: return Managed::Box(static_cast<int32_t>(value.integer));
        case NotificationValue::kInt64: return Managed::Box(value.integer);
        case NotificationValue::kFloat: return Managed::Box(static_cast<float>(value.number));
        case NotificationValue::kDouble: return Managed::Box(value.number);
        case NotificationValue::kNone: break;
    }
    return nullptr;
}

Managed::Ref<System::Collections::Hashtable> ToScriptingDictionary(const NotificationValue& dictionary, int depth)
{
    Managed::Ref<System::Collections::Hashtable> table = Managed::New<System::Collections::Hashtable>();
    for (const auto& [key, value] : dictionary.entries)
    {
        Managed::Ref<System::Object> converted = ToScripting(value, depth + 1);
        if (converted)
            table->Add(System::String::New(key).Get(), converted.Get());
    }
    return table;
}

// Compares the identity of the class, so the boxed type must match exactly: nothing is widened or
// converted. The object must not be null.
bool IsBoxOf(const System::Object* object, const Managed::Class& valueClass)
{
    return &object->GetClass() == &valueClass;
}

NotificationValue FromScriptingDictionary(System::Collections::Hashtable& table, int depth);

// A value of kind kNone is dropped by its container.
NotificationValue FromScripting(System::Object* object, int depth)
{
    // Tested before the type, so a value nested too deeply is dropped even if its type would be
    // refused. The limit also ends the recursion for a table that contains itself.
    if (object == nullptr || depth > NotificationValue::kMaxDepth)
        return NotificationValue();
    if (auto* table = Managed::As<System::Collections::Hashtable>(object))
        return FromScriptingDictionary(*table, depth);
    if (auto* list = Managed::As<System::Collections::ArrayList>(object))
    {
        const Managed::Class& byteClass = Managed::ClassOf<uint8_t>::Get();
        const int32_t count = list->GetCount();
        // The first element decides whether the list is data or an array. The count is tested
        // first, so an empty list is not indexed and becomes an empty array.
        if (count > 0 && list->GetItem(0) != nullptr && IsBoxOf(list->GetItem(0), byteClass))
        {
            NotificationValue data;
            data.kind = NotificationValue::kData;
            for (int32_t i = 0; i < count; ++i)
            {
                System::Object* element = list->GetItem(i);
                // Once the first element is a byte, the rest must be too: a byte followed by an
                // int raises. An int followed by a byte raises as well, on the array path, because
                // a single byte is not a supported value.
                if (element == nullptr || !IsBoxOf(element, byteClass))
                    RaiseInvalidKeyValue();
                data.bytes.push_back(Managed::UnboxAs<uint8_t>(element));
            }
            return data;
        }
        NotificationValue array = NotificationValue::Array();
        for (int32_t i = 0; i < count; ++i)
        {
            NotificationValue element = FromScripting(list->GetItem(i), depth + 1);
            if (!element.IsNone())
                array.elements.push_back(std::move(element));
        }
        return array;
    }
    if (auto* text = Managed::As<System::String>(object))
        return NotificationValue::String(text->ToUTF8());
    if (IsBoxOf(object, Managed::ClassOf<System::DateTime>::Get()))
    {
        // The reference date is in UTC, so the time is brought to UTC before the two are
        // subtracted.
        const System::DateTime utc = Managed::UnboxAs<System::DateTime>(object).ToUniversalTime();
        NotificationValue date;
        date.kind = NotificationValue::kDate;
        // Subtracted as integers first: tick counts near 6.3e17 are beyond what a double holds
        // exactly. One day after the reference date gives 86400.0.
        date.number = double(utc.GetTicks() - kReferenceDateTicks) / double(System::DateTime::kTicksPerSecond);
        return date;
    }
    if (IsBoxOf(object, Managed::ClassOf<int32_t>::Get()))
        return NotificationValue::Int32(Managed::UnboxAs<int32_t>(object));
    if (IsBoxOf(object, Managed::ClassOf<int64_t>::Get()))
        return NotificationValue::Int64(Managed::UnboxAs<int64_t>(object));
    if (IsBoxOf(object, Managed::ClassOf<float>::Get()))
    {
        NotificationValue number;
        number.kind = NotificationValue::kFloat;
        // A float fits a double exactly, so casting back in ToScripting restores the same value.
        number.number = Managed::UnboxAs<float>(object);
        return number;
    }
    if (IsBoxOf(object, Managed::ClassOf<double>::Get()))
        return NotificationValue::Double(Managed::UnboxAs<double>(object));
    if (IsBoxOf(object, Managed::ClassOf<bool>::Get()))
        return NotificationValue::Bool(Managed::UnboxAs<bool>(object));
    RaiseInvalidKeyValue();
}

NotificationValue FromScriptingDictionary(System::Collections::Hashtable& table, int depth)
{
    NotificationValue dictionary = NotificationValue::Dictionary();
    // Walks the table's slots, not its entries; GetEntry returns false for a slot to be skipped.
    for (int32_t slot = 0; slot < table.GetSlotCount(); ++slot)
    {
        System::Object* key = nullptr;
        System::Object* value = nullptr;
        if (!table.GetEntry(slot, key, value))
            continue;
        // The key is checked before the value is converted, so a key that is no string raises even
        // when its value would be dropped.
        auto* text = Managed::As<System::String>(key);
        if (text == nullptr)
            RaiseInvalidKeyValue();
        NotificationValue converted = FromScripting(value, depth + 1);
        if (!converted.IsNone())
            dictionary.Set(text->ToUTF8(), std::move(converted));
    }
    return dictionary;
}
}

// Detach hands the reference over to the caller as a plain pointer. A null dictionary gives a new
// empty table, not null.
ScriptingObjectPtr NotificationDictionaryToScripting(const NotificationValue* dictionary)
{
    if (dictionary == nullptr)
        return Managed::New<System::Collections::Hashtable>().Detach();
    return notificationuserinfo::ToScriptingDictionary(*dictionary, 0).Detach();
}

// Null is accepted as an empty dictionary; an object of any class that is not a hashtable raises
// the same exception as a bad key or value.
NotificationValue ScriptingDictionaryToNotification(ScriptingObjectPtr dictionary)
{
    if (dictionary == nullptr)
        return NotificationValue::Dictionary();
    auto* table = Managed::As<System::Collections::Hashtable>(dictionary);
    if (table == nullptr)
        notificationuserinfo::RaiseInvalidKeyValue();
    return notificationuserinfo::FromScriptingDictionary(*table, 0);
}

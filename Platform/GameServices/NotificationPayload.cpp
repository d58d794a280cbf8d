/*
 * Turns JSON text into notification values in two stages: ParseObject checks size, syntax, root
 * type and depth, then the parsed tree is converted. ParseNotificationPayload converts the whole
 * tree, while ParseLocalNotification picks known keys and converts just "userInfo". The order
 * matters, since Convert recurses and relies on the depth check made before it. On failure both
 * return false with the reason in why.
 */
#include "Platform/GameServices/NotificationPayload.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace
{
// Each call fills value from one JSON node and handles its children at depth + 1. Scalars count as
// a level too, so in {"a":{"b":1}} the number sits at depth 3.
bool Convert(const rapidjson::Value& json, int depth, NotificationValue& value, std::string& why)
{
    if (depth > NotificationValue::kMaxDepth)
    {
        why = "the payload is nested deeper than 32";
        return false;
    }
    // The number tests below run from narrow to wide, because a small integer would also pass the
    // later ones: 5 becomes an Int32, 2147483648 an Int64, and 9223372036854775808 or 1.5 a
    // Double.
    if (json.IsObject())
    {
        value = NotificationValue::Dictionary();
        for (auto member = json.MemberBegin(); member != json.MemberEnd(); ++member)
        {
            NotificationValue entry;
            if (!Convert(member->value, depth + 1, entry, why))
                return false;
            if (!entry.IsNone())
                value.Set(std::string(member->name.GetString(), member->name.GetStringLength()), std::move(entry));
        }
    }
    else if (json.IsArray())
    {
        value = NotificationValue::Array();
        for (const rapidjson::Value& element : json.GetArray())
        {
            NotificationValue converted;
            if (!Convert(element, depth + 1, converted, why))
                return false;
            // A null converts to a value that is none and is skipped, so the later elements move
            // up: [1,null,2] gives two elements.
            if (!converted.IsNone())
                value.elements.push_back(std::move(converted));
        }
    }
    else if (json.IsString())
        value = NotificationValue::String(std::string(json.GetString(), json.GetStringLength()));
    else if (json.IsBool())
        value = NotificationValue::Bool(json.GetBool());
    else if (json.IsInt())
        value = NotificationValue::Int32(json.GetInt());
    else if (json.IsInt64())
        value = NotificationValue::Int64(json.GetInt64());
    else if (json.IsNumber())
        value = NotificationValue::Double(json.GetDouble());
    else
        value = NotificationValue();
    return true;
}

// Walked with a stack of its own: a text nested too deep is refused before anything recurses.
bool WithinDepth(const rapidjson::Value& root)
{
    // Pairs each value with its depth, the root at 1. This is the count Convert uses, so a text
    // that passes here does not run into Convert's own limit.
    std::vector<std::pair<const rapidjson::Value*, int>> pending = {{&root, 1}};
    while (!pending.empty())
    {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > NotificationValue::kMaxDepth)
            return false;
        if (value->IsObject())
        {
            for (auto member = value->MemberBegin(); member != value->MemberEnd(); ++member)
                pending.push_back({&member->value, depth + 1});
        }
        else if (value->IsArray())
        {
            for (const rapidjson::Value& element : value->GetArray())
                pending.push_back({&element, depth + 1});
        }
    }
    return true;
}

bool ParseObject(const std::string& json, rapidjson::Document& document, std::string& why)
{
    // Checked before parsing, so an oversized text costs no parse; exactly 256 KiB still passes.
    if (json.size() > kMaxNotificationPayloadBytes)
    {
        why = "the payload is larger than 256 KiB";
        return false;
    }
    // The iterative parser keeps its stack on the heap: no text nests it into a stack overflow.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError())
    {
        why = std::string("the payload is no JSON: ") + rapidjson::GetParseError_En(document.GetParseError());
        return false;
    }
    if (!document.IsObject())
    {
        why = "the payload is no JSON object";
        return false;
    }
    if (!WithinDepth(document))
    {
        why = "the payload is nested deeper than 32";
        return false;
    }
    return true;
}

bool Text(const rapidjson::Value& object, const char* key, std::optional<std::string>& field, std::string& why)
{
    // A missing key and a null both leave the field as it was and are no error. With a repeated
    // key, FindMember finds the first.
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd() || member->value.IsNull())
        return true;
    if (!member->value.IsString())
    {
        why = std::string("\"") + key + "\" is no text";
        return false;
    }
    field = std::string(member->value.GetString(), member->value.GetStringLength());
    return true;
}
}

bool ParseNotificationPayload(const std::string& json, NotificationValue& payload, std::string& why)
{
    rapidjson::Document document;
    return ParseObject(json, document, why) && Convert(document, 1, payload, why);
}

bool ParseLocalNotification(const std::string& json, PlatformLocalNotification& notification, std::string& why)
{
    rapidjson::Document document;
    if (!ParseObject(json, document, why))
        return false;
    // Filled apart and moved to the caller at the end, so a refusal leaves notification untouched.
    PlatformLocalNotification parsed;
    if (!Text(document, "alertBody", parsed.alertBody, why) || !Text(document, "alertAction", parsed.alertAction, why) ||
        !Text(document, "alertLaunchImage", parsed.alertLaunchImage, why) || !Text(document, "soundName", parsed.soundName, why) ||
        !Text(document, "timeZone", parsed.timeZone, why))
        return false;
    // An unknown zone is dropped rather than refused; the fire date then floats with the device's
    // zone.
    if (parsed.timeZone && !IsKnownTimeZoneName(*parsed.timeZone))
        parsed.timeZone.reset();
    const rapidjson::Value& root = document;
    // Visits every member so that an unknown key is refused too. A null in a field read here
    // counts as the wrong type, unlike in the text fields.
    for (auto member = root.MemberBegin(); member != root.MemberEnd(); ++member)
    {
        const std::string key(member->name.GetString(), member->name.GetStringLength());
        const rapidjson::Value& value = member->value;
        bool ok = true;
        if (key == "fireDate")
        {
            ok = value.IsNumber();
            if (ok)
                parsed.fireDate = value.GetDouble();
        }
        else if (key == "repeatInterval")
        {
            ok = value.IsUint();
            if (ok)
                parsed.repeatInterval = value.GetUint();
        }
        else if (key == "repeatCalendar")
        {
            // IsInt has to come first, as GetInt is valid only on a 32-bit integer. 0 and 10 pass,
            // 11 is refused.
            ok = value.IsInt() && value.GetInt() >= 0 && value.GetInt() < kNotificationCalendarCount;
            if (ok)
                parsed.repeatCalendar = value.GetInt();
        }
        else if (key == "hasAction")
        {
            ok = value.IsBool();
            if (ok)
                parsed.hasAction = value.GetBool();
        }
        else if (key == "applicationIconBadgeNumber")
        {
            ok = value.IsInt64();
            if (ok)
                parsed.applicationIconBadgeNumber = value.GetInt64();
        }
        else if (key == "userInfo")
        {
            NotificationValue userInfo;
            ok = value.IsObject();
            // Starts at depth 2 because the value sits inside the root object, which keeps the
            // count equal to WithinDepth's.
            if (ok && !Convert(value, 2, userInfo, why))
                return false;
            if (ok)
                parsed.userInfo = std::move(userInfo);
        }
        else if (key != "alertBody" && key != "alertAction" && key != "alertLaunchImage" && key != "soundName" && key != "timeZone")
        {
            // The condition above lets the text keys through, as they were read before the loop.
            why = "\"" + key + "\" is no field of a local notification";
            return false;
        }
        if (!ok)
        {
            why = "\"" + key + "\" has the wrong type";
            return false;
        }
    }
    notification = std::move(parsed);
    return true;
}

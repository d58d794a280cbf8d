#include "Platform/GameServices/NotificationValue.h"

#include <cstdlib>

NotificationValue::NotificationValue() = default;
NotificationValue::NotificationValue(const NotificationValue& other) = default;
NotificationValue::NotificationValue(NotificationValue&& other) noexcept = default;
NotificationValue& NotificationValue::operator=(const NotificationValue& other) = default;
NotificationValue& NotificationValue::operator=(NotificationValue&& other) noexcept = default;
NotificationValue::~NotificationValue() = default;

NotificationValue NotificationValue::String(std::string text)
{
    NotificationValue value;
    value.kind = kString;
    value.text = std::move(text);
    return value;
}

NotificationValue NotificationValue::Bool(bool flag)
{
    NotificationValue value;
    value.kind = kBool;
    value.integer = flag ? 1 : 0;
    return value;
}

NotificationValue NotificationValue::Int32(int32_t number)
{
    NotificationValue value;
    value.kind = kInt32;
    value.integer = number;
    return value;
}

NotificationValue NotificationValue::Int64(int64_t number)
{
    NotificationValue value;
    value.kind = kInt64;
    value.integer = number;
    return value;
}

NotificationValue NotificationValue::Double(double number)
{
    NotificationValue value;
    value.kind = kDouble;
    value.number = number;
    return value;
}

NotificationValue NotificationValue::Dictionary()
{
    NotificationValue value;
    value.kind = kDictionary;
    return value;
}

NotificationValue NotificationValue::Array()
{
    NotificationValue value;
    value.kind = kArray;
    return value;
}

const NotificationValue* NotificationValue::Find(const std::string& key) const
{
    if (kind != kDictionary)
        return nullptr;
    for (const auto& entry : entries)
    {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

void NotificationValue::Set(const std::string& key, NotificationValue value)
{
    for (auto& entry : entries)
    {
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(key, std::move(value));
}

int32_t NotificationValue::IntValue() const
{
    switch (kind)
    {
        case kBool:
        case kInt32:
        case kInt64: return static_cast<int32_t>(integer);
        case kFloat:
        case kDouble:
        case kDate: return number >= -2147483648.0 && number < 2147483648.0 ? static_cast<int32_t>(number) : 0;
        case kString: return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
        default: return 0;
    }
}

bool NotificationValue::BoolValue() const
{
    switch (kind)
    {
        case kBool:
        case kInt32:
        case kInt64: return integer != 0;
        case kFloat:
        case kDouble: return number != 0.0;
        case kString:
        {
            const char first = text.empty() ? '\0' : text[0];
            return first == 'Y' || first == 'y' || first == 'T' || first == 't' || (first >= '1' && first <= '9');
        }
        default: return false;
    }
}

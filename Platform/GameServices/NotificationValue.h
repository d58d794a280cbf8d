// The platform's property values carried by notifications: user information and payloads.
// A tree of plain values; dictionary keys are always texts and keep their insertion order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct NotificationValue
{
    enum Kind : uint8_t
    {
        kNone,
        kString,
        kData,
        // Seconds since 2001-01-01 00:00 UTC in number.
        kDate,
        kBool,
        kInt32,
        kInt64,
        kFloat,
        kDouble,
        kArray,
        kDictionary,
    };

    // Values nested deeper than this are dropped by every conversion, so no payload (or a
    // dictionary that holds itself) can exhaust the stack.
    static constexpr int kMaxDepth = 32;

    Kind kind = kNone;
    std::string text;
    std::vector<uint8_t> bytes;
    int64_t integer = 0;
    double number = 0.0;
    std::vector<NotificationValue> elements;
    std::vector<std::pair<std::string, NotificationValue>> entries;

    // Made where the type is complete: a pair holding the type itself cannot be made inside it
    // (a compiler may check the pair's members while the type is still incomplete).
    NotificationValue();
    NotificationValue(const NotificationValue& other);
    NotificationValue(NotificationValue&& other) noexcept;
    NotificationValue& operator=(const NotificationValue& other);
    NotificationValue& operator=(NotificationValue&& other) noexcept;
    ~NotificationValue();

    static NotificationValue String(std::string text);
    static NotificationValue Bool(bool value);
    static NotificationValue Int32(int32_t value);
    static NotificationValue Int64(int64_t value);
    static NotificationValue Double(double value);
    static NotificationValue Dictionary();
    static NotificationValue Array();

    bool IsNone() const { return kind == kNone; }
    // The entry of a dictionary under the key; null when absent or not a dictionary.
    const NotificationValue* Find(const std::string& key) const;
    // Adds or replaces the dictionary's entry.
    void Set(const std::string& key, NotificationValue value);
    // The number's value as an int32 (truncated), texts read as decimal; 0 otherwise.
    int32_t IntValue() const;
    // Numbers other than 0 are true; texts starting with 'Y', 'y', 'T', 't' or a digit 1–9 too.
    bool BoolValue() const;
};

// The record attached as user data to every sound and channel of the sound layer, so that its
// callbacks find the engine object again: a tag (the CRC-32 of the type's signature text), the
// owner and the text.
#pragma once

#include <cstdint>

struct SoundUserDataGeneric
{
    uint32_t typeTag = 0;
    void* owner = nullptr;
    const char* typeText = nullptr;

    template<class T>
    static SoundUserDataGeneric Make(T* owner)
    {
        return SoundUserDataGeneric{GetTag<T>(), owner, T::kUserDataString};
    }

    // The owner when `userData` is a record of type T, else null.
    template<class T>
    static T* OwnerOf(const void* userData)
    {
        const SoundUserDataGeneric* record = static_cast<const SoundUserDataGeneric*>(userData);
        return record && record->typeTag == GetTag<T>() ? static_cast<T*>(record->owner) : nullptr;
    }

    template<class T>
    static uint32_t GetTag()
    {
        static const uint32_t s_Tag = ComputeTag(T::kUserDataString);
        return s_Tag;
    }

    static uint32_t ComputeTag(const char* text);
};

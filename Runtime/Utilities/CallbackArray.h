// A fixed array of at most 64 callbacks, each with optional user data, invoked in
// registration order. Registration and removal happen on the main thread; invoking
// reads the array without a lock.
#pragma once

#include <cstdint>

enum : uint32_t
{
    kMaxCallback = 64,
};

// Logs "Callback registration failed. Increase kMaxCallback." (kept out of this header).
void ReportCallbackArrayFull();

template<typename... Args>
class CallbackArray
{
public:
    using Function = void (*)(Args...);
    using FunctionWithUserData = void (*)(const void* userData, Args...);

    // Appends the entry; false (after the report) when the array is full.
    bool Register(Function function) { return Add(reinterpret_cast<void*>(function), nullptr, false); }
    bool Register(FunctionWithUserData function, const void* userData)
    {
        return Add(reinterpret_cast<void*>(function), userData, true);
    }

    // Removes the first matching entry, keeping the order of the others.
    void Unregister(Function function) { Remove(reinterpret_cast<void*>(function), nullptr, false); }
    void Unregister(FunctionWithUserData function, const void* userData)
    {
        Remove(reinterpret_cast<void*>(function), userData, true);
    }

    bool IsRegistered(Function function) const { return Find(reinterpret_cast<void*>(function), nullptr, false) >= 0; }
    bool IsRegistered(FunctionWithUserData function, const void* userData) const
    {
        return Find(reinterpret_cast<void*>(function), userData, true) >= 0;
    }

    uint32_t GetCount() const { return m_Count; }

    void Invoke(Args... args) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry& entry = m_Entries[i];
            if (entry.hasUserData)
                reinterpret_cast<FunctionWithUserData>(entry.function)(entry.userData, args...);
            else
                reinterpret_cast<Function>(entry.function)(args...);
        }
    }

private:
    struct Entry
    {
        void* function;
        const void* userData;
        bool hasUserData;
    };

    bool Add(void* function, const void* userData, bool hasUserData)
    {
        if (m_Count >= kMaxCallback)
        {
            ReportCallbackArrayFull();
            return false;
        }
        m_Entries[m_Count] = Entry { function, userData, hasUserData };
        ++m_Count;
        return true;
    }

    int32_t Find(void* function, const void* userData, bool hasUserData) const
    {
        for (uint32_t i = 0; i < m_Count; ++i)
        {
            const Entry& entry = m_Entries[i];
            if (entry.function == function && entry.hasUserData == hasUserData && (!hasUserData || entry.userData == userData))
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    void Remove(void* function, const void* userData, bool hasUserData)
    {
        const int32_t at = Find(function, userData, hasUserData);
        if (at < 0)
            return;
        for (uint32_t i = static_cast<uint32_t>(at) + 1; i < m_Count; ++i)
            m_Entries[i - 1] = m_Entries[i];
        --m_Count;
    }

    Entry m_Entries[kMaxCallback] = {};
    uint32_t m_Count = 0;
};

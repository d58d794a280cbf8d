// The registry of (init, clean-up) pairs filled by static initialisers before main:
// inits run by ascending order value during start-up, clean-ups in reverse at shutdown.
#pragma once

#include <cstdint>

using InitCleanupFunction = void (*)(void* userData);

enum : int32_t
{
    kMaxInitCleanupPairs = 400,
};

class InitCleanupRegistry
{
public:
    constexpr InitCleanupRegistry() = default;

    // Appends an entry; the 401st registration ends the process with status -1.
    void Add(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData);
    // Sorts by order and runs every init that has not run yet.
    void RunInits();
    // Runs every clean-up from the last entry to the first, whether or not its init ran.
    void RunCleanups();
    int32_t GetCount() const { return m_Count; }

private:
    struct Entry
    {
        int32_t order = 0;
        void* userData = nullptr;
        InitCleanupFunction init = nullptr;
        InitCleanupFunction cleanup = nullptr;
        bool done = false;
    };

    // Plain static storage: entries are added before main, before any allocator exists.
    Entry m_Entries[kMaxInitCleanupPairs] = {};
    int32_t m_Count = 0;
};

// The process's registry.
InitCleanupRegistry& GetInitCleanupRegistry();

void AddInitCleanupPair(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData = nullptr);
void RunInitCleanupPairs();
void RunCleanupPairs();

struct InitCleanupPairRegistrar
{
    InitCleanupPairRegistrar(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData = nullptr)
    {
        AddInitCleanupPair(init, cleanup, order, userData);
    }
};

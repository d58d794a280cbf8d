/*
 * Collects pairs in a fixed array, sorts them when the inits run and walks the array backwards for
 * the clean-ups. Registration must come before the pass that is to run it.
 */
#include "Runtime/Utilities/InitCleanup.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Constant initialisation makes the registry ready before any static initialiser runs, whichever
// source file that belongs to.
constinit InitCleanupRegistry s_Registry;
}

void InitCleanupRegistry::Add(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData)
{
    if (m_Count >= kMaxInitCleanupPairs)
        std::exit(-1);
    Entry& entry = m_Entries[m_Count++];
    entry.order = order;
    entry.userData = userData;
    entry.init = init;
    entry.cleanup = cleanup;
    entry.done = false;
}

void InitCleanupRegistry::RunInits()
{
    // The sort is not stable, so pairs with equal order values may run in either order.
    std::sort(m_Entries, m_Entries + m_Count, [](const Entry& a, const Entry& b) { return a.order < b.order; });
    // The count is re-read after every call: an init may register further pairs, which
    // then run in the same pass after every earlier entry.
    for (int32_t i = 0; i < m_Count; ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.init != nullptr && !entry.done)
        {
            // Marked before the call, so a nested or later pass does not run it again.
            entry.done = true;
            entry.init(entry.userData);
        }
    }
}

void InitCleanupRegistry::RunCleanups()
{
    for (int32_t i = m_Count - 1; i >= 0; --i)
    {
        if (m_Entries[i].cleanup != nullptr)
            m_Entries[i].cleanup(m_Entries[i].userData);
    }
}

InitCleanupRegistry& GetInitCleanupRegistry() { return s_Registry; }
void AddInitCleanupPair(InitCleanupFunction init, InitCleanupFunction cleanup, int32_t order, void* userData)
{
    s_Registry.Add(init, cleanup, order, userData);
}
void RunInitCleanupPairs() { s_Registry.RunInits(); }
void RunCleanupPairs() { s_Registry.RunCleanups(); }

// A fixture's main job system: made in its set-up unless the program already has one, and
// destroyed in its tear-down only when the fixture made it.
#pragma once

#include "Runtime/Jobs/JobSystem.h"

class MainJobSystemForTests
{
public:
    void Acquire()
    {
        m_Owned = !IsMainJobSystemCreated();
        if (m_Owned)
            CreateMainJobSystem();
    }
    void Release()
    {
        if (m_Owned)
            DestroyMainJobSystem();
        m_Owned = false;
    }

private:
    bool m_Owned = false;
};

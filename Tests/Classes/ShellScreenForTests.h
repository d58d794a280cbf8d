// The shell's screen as a case brings it up: the case's run loop made the shell's, the screen
// manager and the shell's views over a back buffer of the case's size, the game view in the
// window. Close, after the case destroyed the views (DestroyShellViews), puts back the back
// buffer's size, the screen manager's absence and the run loop it found.
#pragma once

#include <cstdint>

#include "Classes/VornaAppController.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellViews.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Graphics/ScreenManager.h"

// The shell's screen manager alone, made over the screen's start-up zeros; Stop takes it down
// again and leaves neither it, its factory nor any screen state behind.
inline void StartShellScreenManagerForTests()
{
    ResetShellScreenState();
    InstallShellScreenManagerFactory();
    CreateScreenManager();
}

inline void StopShellScreenManagerForTests()
{
    DestroyScreenManager();
    SetScreenManagerFactory(nullptr);
    ResetShellScreenState();
}

class ShellScreenForTests
{
public:
    void Open(ShellRunLoop& loop, int32_t width, int32_t height)
    {
        m_SavedLoop = GetShellRunLoop();
        SetShellRunLoop(&loop);
        StartShellScreenManagerForTests();
        m_Width = GetShellGLESBackBufferWidth();
        m_Height = GetShellGLESBackBufferHeight();
        SetShellGLESBackBufferSize(width, height);
        CreateShellViews();
        PutGameViewInWindow();
    }

    void Close()
    {
        SetShellGLESBackBufferSize(m_Width, m_Height);
        StopShellScreenManagerForTests();
        SetShellRunLoop(m_SavedLoop);
    }

private:
    ShellRunLoop* m_SavedLoop = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

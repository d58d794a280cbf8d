// The displays of the process: one connection per host screen, in the host's screen order,
// following screens that connect and disconnect, and the boundary functions the engine calls.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/DisplayConnection.h"

class DisplayManager
{
public:
    // Makes the process's manager over the host's screens; the first screen is the main one.
    // A second call reports the misuse and keeps the first manager.
    static void Initialize(const std::vector<ShellScreen*>& screens);
    static DisplayManager* Instance();
    // Drops the manager and every connection (player clean-up and tests).
    static void Destroy();

    int32_t GetDisplayCount() const { return static_cast<int32_t>(m_Connections.size()); }
    bool IsAvailable(const ShellScreen* screen) const { return Find(screen) != nullptr; }
    DisplayConnection* Find(const ShellScreen* screen) const;
    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    // The connected screens in the host's order.
    std::vector<ShellScreen*> GetScreens() const;

    void ScreenDidConnect(ShellScreen* screen);
    void ScreenDidDisconnect(ShellScreen* screen);
    void Present();

    // Made and dropped only through Initialize, Instance and Destroy.
    explicit DisplayManager(const std::vector<ShellScreen*>& screens);
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

private:
    void RegisterScreen(ShellScreen* screen);

    std::vector<DisplayConnection*> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The boundary functions, all on the process's manager.
int32_t GetDisplayCount();
bool IsDisplayAvailable(const ShellScreen* screen);
// Gives the connection a view and a surface with buffers when it has none yet.
void EnsureDisplaySurface(DisplayConnection& connection);
bool GetDisplaySystemSize(const ShellScreen* screen, int32_t& width, int32_t& height);
bool GetDisplayRenderingSize(const ShellScreen* screen, int32_t& width, int32_t& height);
void DestroyDisplaySurfaces();

struct DisplaySizeRecord
{
    int32_t renderingWidth;
    int32_t renderingHeight;
};
// The rendering size of the display at that index, refreshed; null beyond index 7 or the
// connected screens.
const DisplaySizeRecord* UpdateDisplayRecord(int32_t index);
// Queues the displays-updated notice and answers the connected screens, the list the scripts get.
std::vector<ShellScreen*> SendDisplayListToScripts();
// The main view's rebuild: the main display's surface at the requested rendering size.
void RecreateMainDisplaySurface();

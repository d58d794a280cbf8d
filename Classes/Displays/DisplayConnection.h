// One screen the host shows and what is drawn on it: the view's presence, the screen's pixel
// size, the surface record and a rendering resolution waiting for the next present.
#pragma once

#include "Classes/Displays/DisplaySurface.h"

// A screen of the host: the main screen is the headless virtual screen or the window; tests add
// fake ones. Width and height are in points.
struct ShellScreen
{
    double width;
    double height;
    double scale;
};

class DisplayConnection
{
public:
    // The host's main screen is the first of the screens the display manager is made with.
    DisplayConnection(ShellScreen* screen, bool mainScreen);
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The main screen's view is made by the application; it sizes the connection.
    void CreateWithView(double boundsWidth, double boundsHeight, double scale);
    // A view of the screen's own bounds for a screen other than the main one; on the main
    // screen's connection a programming error that makes nothing.
    void CreateView();
    // The view of the screen's bounds when there is none: CreateView, or for the main screen
    // (whose application made no view: headless, or a size asked before launch) CreateWithView.
    void EnsureView();
    void InitRendering();
    void RecreateSurface(const RenderingSurfaceParams& params);
    void Present();
    void RequestRenderingResolution(double width, double height);

    ShellScreen* GetScreen() const { return m_Screen; }
    bool IsMainScreen() const { return m_MainScreen; }
    bool HasView() const { return m_HasView; }
    double GetScreenWidth() const { return m_ScreenWidth; }
    double GetScreenHeight() const { return m_ScreenHeight; }
    DisplaySurfaceRecord* GetSurface() const { return m_Surface; }
    bool NeedsSurfaceRecreation() const { return m_NeedRecreateSurface; }
    double GetRequestedWidth() const { return m_RequestedWidth; }
    double GetRequestedHeight() const { return m_RequestedHeight; }

private:
    ShellScreen* m_Screen;
    bool m_MainScreen;
    bool m_HasView = false;
    double m_ViewWidth = 0.0;
    double m_ViewHeight = 0.0;
    double m_ViewScale = 1.0;
    double m_ScreenWidth = 0.0;
    double m_ScreenHeight = 0.0;
    DisplaySurfaceRecord* m_Surface = nullptr;
    bool m_NeedRecreateSurface = false;
    double m_RequestedWidth = -1.0;
    double m_RequestedHeight = -1.0;
};

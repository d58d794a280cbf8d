// The Metal display surface of the shell: the GPU chosen at launch, one headless screen (three
// drawables and a depth texture of the display's system size), the screen's drawable and depth
// wrapped as the display's engine surfaces, and the screen as the Metal device sees it.
#pragma once

#include <memory>

#include "Classes/DisplaySurface.h"

class MetalDevice;
class MetalDisplay;
class MetalHeadlessDisplay;

struct DisplaySurfaceMetal
{
    // Back to the record while it lives (the device's view of the screen may outlive it).
    DisplaySurfaceRecord* record = nullptr;
    std::shared_ptr<MetalHeadlessDisplay> display;
};

// Makes the GPU the shell chooses Metal with; false without a Vulkan device the layer can drive.
bool SelectMetalDevice();
// The chosen GPU; null before the choice or without one.
const std::shared_ptr<MetalDevice>& GetSelectedMetalDevice();
// Tests: forget the choice.
void ResetSelectedMetalDevice();

const DisplaySurfaceSteps& GetDisplaySurfaceStepsMetal();
// The Metal part of a surface record (null for another API's record).
DisplaySurfaceMetal* GetSurfaceMetal(const DisplaySurfaceRecord& surface);

// The main display's rendering objects with the Metal steps installed, and the device's view of
// its screen: its drawables, queue and size, the engine colour surface following the drawable of
// each frame. Null without a main display, a chosen GPU or a screen.
std::unique_ptr<MetalDisplay> CreateMainMetalDisplay();
// Graphics are up on Metal: the main display's screen wrapped as its engine surfaces, and the
// screen manager's rendering size the screen's.
void InitDisplaySurfacesMetal();

// The player's developer switches for pictures of chosen frames: "-screenshot-frames 120,900"
// asks the engine's screenshot capture for those display-link ticks (the numbering of -frames and
// -events), each taken as its frame is presented and stored as "frame-00120.png" in the folder of
// "-screenshot-dir" (the working folder without it; made when missing). "-screenshot-hide-layer
// NAME" leaves the named layer out of every camera from the first chosen frame on (a picture of
// a scene without its UI). "-draw-only-screenshots K" draws only the chosen frames and the K
// frames before each (no frame at all without -screenshot-frames): the
// others run whole, every draw call issued, with the main display's rasterization discarded, as a
// capture run that needs a few pictures of a long run (OpenGL ES 3 on the device itself; other
// runs draw every frame). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

// The comma-separated frame numbers, ascending and without repeats; false (and frames empty)
// when the text is empty or any part is not a frame number.
bool ParseScreenshotFrames(const char* text, std::vector<uint64_t>& frames);
// The picture's file name for the frame.
core::string ScreenshotFrameFileName(uint64_t frame);
// Whether the tick's frame is drawn when only the pictures' frames (ascending) and the
// drawnBefore frames before each are; every frame is with a negative drawnBefore.
bool IsFrameDrawnForPictures(const std::vector<uint64_t>& pictures, int64_t drawnBefore, uint64_t tick);

class FrameScreenshots
{
public:
    // Takes the two switches from the command line; a bad frame list is reported and asks for
    // nothing.
    void ReadCommandLine();
    bool IsEmpty() const { return m_Frames.empty(); }
    // Before the tick's frame: when it is one of the chosen frames, its picture is asked for;
    // under -draw-only-screenshots the frame is drawn or discarded.
    void OnTick(uint64_t tick);
    // One more chosen frame, asked for as the run goes (a frame still to come); false (reported)
    // when the folder cannot be made.
    bool AddFrame(uint64_t tick);

private:
    // The folder of -screenshot-dir (the working folder without it), made absolute and made on
    // disk; false (reported, and the folder left empty) when it cannot be.
    bool MakeFolder();
    // The chosen layer leaves the on-screen cameras' culling masks; an unknown name is reported.
    void HideLayer();

    std::vector<uint64_t> m_Frames;
    core::string m_Folder;
    core::string m_HiddenLayer;
    // The frames drawn before each chosen one; -1: every frame is drawn.
    int64_t m_DrawnBefore = -1;
};

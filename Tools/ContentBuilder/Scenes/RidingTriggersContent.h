// The course's trigger zones: the checkpoint between the kickers, and the finish line, whose
// DelayedActivator shows the hidden AutoRestartTrigger when the rider first reaches it (so the
// first landing past it closes the run through the level flow) and, on the next entry, fades its
// two banners above the line in and out through their curve animators.
#pragma once

class SceneContent;

// The zones where the scene's course puts them.
bool AddRidingTriggers(SceneContent& scene);
bool AddCourseTriggers(SceneContent& scene, float checkpointX, float finishX);

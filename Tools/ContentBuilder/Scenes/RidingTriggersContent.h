// The course's trigger zones: the checkpoint between the kickers, and the finish line, whose
// DelayedActivator shows the hidden AutoRestartTrigger when the rider first reaches it (so the
// first landing past it closes the run through the level flow) and, on the next entry, fades its
// two banners above the line in and out through their curve animators; and across each launch
// ramp's lip, the slow motion that the bike's frame starts as it takes off.
#pragma once

class BoxCollider;
class GameObject;
class SceneContent;
struct Vector3f;

// The zones where the scene's course puts them.
bool AddRidingTriggers(SceneContent& scene);
bool AddCourseTriggers(SceneContent& scene, float checkpointX, float finishX);
// A trigger box of the size on the zone's object, on the layer the rider's ground probes pass.
BoxCollider* AddTriggerZone(GameObject& zone, const Vector3f& size);

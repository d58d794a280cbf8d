// The start scene's line and trail: a four-point line in front of the ramp, widening and
// changing colour along it, and a trail on a child of the ramp lip, off the axis the ride clip
// turns the lip about, so it traces an arc. Both draw with the "Vorna/Trail" material.
#pragma once

class GameObject;
class Material;
class SceneContent;

// The game objects' paths in the loaded scene.
inline constexpr const char* kGuideLinePath = "/World/Guide Line";
inline constexpr const char* kLipTrailPath = "/World/Ramp/Ramp Lip/Lip Trail";

// A material of vertex colours times white on the "Vorna/Trail" shader, in the scene's shared
// assets; null after a logged error.
Material* AddTrailMaterial(SceneContent& scene);

// The same look on "Vorna/Vertex Color", which casts shadows: the riding rider's and bike's paint.
Material* AddCastingPaintMaterial(SceneContent& scene);

// Runs before the world's hierarchy is placed, so that the objects are placed with it.
bool AddLineAndTrail(SceneContent& scene, GameObject& world, GameObject& lip);

// The rider's contact effects and sounds: the air trail at the bike's centre and the wheel trail at
// the back wheel's contact (TrailEffect), the crash and zone dusts (one-shot particle systems in
// world space, played where the device switch places them), the device switch itself, the area's
// airborne particles ahead of the rider (two systems the area tints, and prewarmed legacy sparks),
// and the bike audio with its seven sources of the game's bike sounds, each on a child of its own.
#pragma once

class GameObject;
class Material;
class SceneContent;

// On the rider (its hierarchy not yet placed); false after a logged error.
bool AddRiderEffects(SceneContent& scene, GameObject& rider, const Material& paint);
bool AddRiderSounds(SceneContent& scene, GameObject& rider);

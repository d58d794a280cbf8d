// The riding scenes' scenery, built after their course: the sun the level lighting drives (with
// the LevelLighting object), the sky (the first theme's, set in the scene's render settings, which
// the main camera clears to), the backdrop of hills the device scaler scales, the drifting
// clouds (SceneryCloudsContent), the veil the variant switcher tints and fades out, and the theme
// and lightmap switchers with the resources they load (ThemeSceneryContent), and the music
// refresher, which has the scene's music player (built with the scene before the scenery) pick the
// scene's music. The theme switcher dresses the course's two kickers.
#pragma once

class SceneContent;

bool AddRidingScenery(SceneContent& scene);

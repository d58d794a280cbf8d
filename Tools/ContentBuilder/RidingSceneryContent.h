// The riding scenes' scenery: the light they are lit by.
#pragma once

class SceneContent;

bool AddRidingScenery(SceneContent& scene);

// The start scene's humanoid Animator: "Human Figure", the human figure's bones below it at their
// rest places (AvatarContent.h), played over the figure's avatar by a controller of one state,
// "Walk", that asks for IK on the feet, with root motion applied, and the HumanFigureSample script
// that steps it and prints where the figure, its left foot and its left hand stand. The figure has
// no renderers, so it shows on no frame, and stands well away from the rest of the scene.
#pragma once

class SceneContent;

bool AddHumanFigure(SceneContent& scene);

// The start scene's "Look" with the PropLook script, which changes how the sphere prop looks.
#pragma once

class SceneContent;

bool AddPropLook(SceneContent& scene);

// The start scene's sun: "Directional Light", with the lit fixture's settings (white, intensity
// 1, pointing straight down).
#pragma once

class SceneContent;

bool AddSunLight(SceneContent& scene);

constexpr const char* kSunLightName = "Directional Light";

// Records the registration functions of this module's classes; the player's start-up calls
// it with the other modules' lists before RegisterAllClasses.
#pragma once

struct QualitySettingsHooks;

void InvokeGraphicsClassRegistrations();
// Fills the texture entries of the quality hooks: anisotropy mode and mip skip.
void FillTextureQualitySettingsHooks(QualitySettingsHooks& hooks);

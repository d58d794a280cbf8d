// What the canvas module installs for the rect transforms below it when the canvas class
// starts: the managed re-apply of driven properties and the animation binding of the local z.
#pragma once

void InstallUIModuleWiring();
void UninstallUIModuleWiring();

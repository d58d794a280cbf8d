// Engine side of the internal calls of VornaEngine.GL, VornaEngine.Gizmos and VornaEngine.Graphics,
// each a group of the build's internal-call list.
#pragma once

void RegisterGLBindings();
void RegisterGizmosBindings();
void RegisterGraphicsBindings();

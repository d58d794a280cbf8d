// Engine side of the internal calls of VornaEngine.GL and VornaEngine.Gizmos, each a group of the
// build's internal-call list.
#pragma once

void RegisterGLBindings();
void RegisterGizmosBindings();

// Records the registration functions of the renderer classes. Kept apart from the camera's list
// because renderers reach the materials, which only programs that draw link.
#pragma once

void InvokeRendererClassRegistrations();

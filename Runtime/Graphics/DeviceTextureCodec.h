// Hands the graphics devices the texture module's format sizes, CPU decompressor and image
// converter (the device sits below this module and cannot call it directly).
#pragma once

void InstallDeviceTextureCodec();
void UninstallDeviceTextureCodec();

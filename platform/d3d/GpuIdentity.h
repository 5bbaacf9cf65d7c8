#pragma once
// What the renderer is running on: the adapter's name, the driver's file, whether a
// GPU does the drawing, and the memory it has. Internal to the device.

#include "platform/d3d/RenderDevice.h"

struct SDL_Renderer;

namespace platform {

struct GpuIdentity
{
    DeviceIdentity identity;
    bool accelerated = false;
    bool memoryKnown = false;
    uint64_t memoryBytes = 0;
};

// Reads it from the renderer's graphics context, which must be current on this
// thread (it is after the renderer was made here).
GpuIdentity IdentifyRenderer(SDL_Renderer* renderer);

} // namespace platform

#pragma once
// Running without a window: no GL, the silent audio device, fixed 1/60 s frames as fast as the
// machine goes. Tests and automation runs use it.
#include "engine/host/FrameLoop.h"

namespace engine {

class HeadlessHost final : public FrameHost {
  public:
    bool open() const override { return true; }
    bool fixedStep() const override { return true; }
    bool pacesFrames() const override { return true; }
};

// Marks the process headless. Call before any device is opened: OpenAL cannot change its mind
// once a first device open has failed.
void PrepareHeadless();

}  // namespace engine

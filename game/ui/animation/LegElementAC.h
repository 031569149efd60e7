#pragma once
// The elements that run through a list of destinations, one leg per duration (position or
// anchors): the way out goes leg by leg to the last destination, the way back (ping-pong modes)
// retraces the legs to where the pass began. Each element says how long its list is, how a leg is
// measured and how its value is put at a leg's base; the sequencing of the legs is here.
#include "game/ui/animation/CurveElementAC.h"

namespace bladebolt {

class LegElementAC : public CurveElementAC {
  public:
    int CurrentDestinationIndex() const { return currentDestinationIndex; }

  protected:
    // Destinations the lists hold now (they may be replaced while the element runs).
    virtual int DestinationCount() const = 0;
    // The current leg, from where the element stands to destination `currentDestinationIndex`.
    virtual void RecalculateDiff() = 0;
    // Leg k as the way back runs it: from where it began on the way out.
    virtual void PrepareLegBack(int k) = 0;
    // The value at the base of the current leg (the way back has arrived there).
    virtual void PutAtLegBase() = 0;
    // The way out has reached the current destination.
    virtual void PutAtLegEnd() { PutAtTarget(); }

    void OnTargetReached() final;
    void OnStartReached() final;

    int currentDestinationIndex = 0;

  private:
    // False, and the animation ends, when a shorter list no longer holds the current leg.
    bool ListsHoldCurrentLeg();
};

}  // namespace bladebolt

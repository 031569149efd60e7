#pragma once
// A short freeze of the whole game on a heavy blow: the time scale drops to 0 for a few
// hundredths of a second of real time, so the timer, the fight and the effects stop together.
// A pause always wins: a freeze never starts while the game is paused, a pause that comes
// during one ends it, and only the pause's own resume brings the time back.
namespace bladebolt {

class HitStop {
  public:
    static constexpr float kSeconds = 0.05f;

    // Starts (or lengthens) a freeze; nothing happens while the game is paused.
    void Request(float seconds, bool paused);
    // Counts the freeze down by real time and gives the time back when it runs out.
    void Tick(float unscaledDeltaTime, bool paused);
    // The pause takes the time scale over: the freeze is forgotten.
    void Cancel() { remaining_ = 0; }
    bool active() const { return remaining_ > 0; }

  private:
    float remaining_ = 0;
};

}  // namespace bladebolt

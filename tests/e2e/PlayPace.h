#pragma once
// A person's pace for a play script ("pace person", PlayScript.h): how long a player takes
// to see what to click and to get the mouse there, and how long a button or a key stays
// down. Every time is in updates of 10 ms. The draws come from a generator of the pace's
// own, seeded with the run's seed: a run replays exactly, and the game's own generators
// draw what they would without the pace.
//
// Depends on nothing of the game.

#include <cstdint>
#include <random>

namespace Brio {

class PersonPace
{
public:
    static constexpr int kReactionMin = 150, kReactionMax = 300; // before a click: 1.5 to 3 s
    static constexpr int kKeyMin = 20, kKeyMax = 45;             // before a key: 0.2 to 0.45 s
    static constexpr int kHold = 8;                              // a button or key held down
    static constexpr int kMoveMin = 12, kMoveMax = 40;           // a mouse path from start to target

    explicit PersonPace(uint32_t seed) : mRandom(seed) {}

    // The reaction time before the next click, and before the next key.
    int Reaction() { return Between(kReactionMin, kReactionMax); }
    int KeyDelay() { return Between(kKeyMin, kKeyMax); }

    // The updates a mouse path of that length takes: longer ways take longer, a short
    // one still takes a moment.
    static int MoveUpdates(int fromX, int fromY, int toX, int toY);

    // One step of a mouse path: from (x, y) towards the target with `left` steps to go
    // (the last one lands on it). Eases out as a hand does: quick at first, slower as it
    // closes in.
    static void StepToward(int& x, int& y, int toX, int toY, int left);

private:
    // Uniform in low..high; computed here (not by a library distribution) so that the
    // same seed gives the same times with every standard library.
    int Between(int low, int high)
    {
        return low + static_cast<int>(mRandom() % static_cast<uint32_t>(high - low + 1));
    }

    std::mt19937 mRandom;
};

} // namespace Brio

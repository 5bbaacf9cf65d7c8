// A person's pace; see PlayPace.h.
#include "PlayPace.h"

#include <algorithm>
#include <cmath>

namespace Brio {

int PersonPace::MoveUpdates(int fromX, int fromY, int toX, int toY)
{
    const double distance = std::hypot(double(toX - fromX), double(toY - fromY));
    // About 40 pixels an update across the frame, never quicker than a short flick.
    return std::clamp(kMoveMin + static_cast<int>(distance / 40.0), kMoveMin, kMoveMax);
}

void PersonPace::StepToward(int& x, int& y, int toX, int toY, int left)
{
    if (left <= 1) {
        x = toX;
        y = toY;
        return;
    }
    // Twice the even share of what is left: most of the way goes in the first steps.
    const double share = std::min(1.0, 2.0 / left);
    x += static_cast<int>(std::lround((toX - x) * share));
    y += static_cast<int>(std::lround((toY - y) * share));
}

} // namespace Brio

#pragma once
// Stored grids of the warp transitions: a MeshFrame is a copy of a distortion mesh's
// whole point grid, and the three process-wide lists hold the twist, page-flip and
// page-skew animations, computed once on the loading thread and replayed per update.
// Depends on DistortionMesh.

#include "libCore/scenes/DistortionMesh.h"

#include <vector>

namespace Brio {

class BrioAppBase;

// Every warp and every precomputation uses this grid.
constexpr int kWarpColumns = 60;
constexpr int kWarpRows = 45;

struct MeshFrame
{
    static MeshFrame Capture(const DistortionMesh& mesh);
    // Positions and colours go into the mesh point by point; a frame of another grid
    // size is refused. The mesh keeps its own texture coordinates, which equal the
    // stored ones for a picture of the screen's size.
    bool ApplyTo(DistortionMesh& mesh) const;

    int mColumns = 0;
    int mRows = 0;
    std::vector<MeshPoint> mPoints; // row by row
};

using MeshFrameList = std::vector<MeshFrame>;

MeshFrameList& TwistFrames();
MeshFrameList& PageFlipFrames();
MeshFrameList& PageSkewFrames();

// A page pass that never lets every point leave its test box stops here (logged).
constexpr int kMaxPagePasses = 1000;

// Each empties its list first and fills it for a width x height screen; the mesh is
// bound to the screen image when one is given (it only sets texture coordinates).
void PrecomputeTwistFrames(int width, int height, Image* screen = nullptr);
void PrecomputePageFlipFrames(int width, int height, Image* screen = nullptr);
void PrecomputePageSkewFrames(int width, int height, Image* screen = nullptr);
// The three, in that order, for the application's size and screen image.
void PrecomputeTransitionFrames(BrioAppBase* app);

// One twist grid: the points of a w x h picture turned about the centre by an angle
// growing with the distance from it.
void SetTwistGrid(DistortionMesh& mesh, double angle, int width, int height);

} // namespace Brio

// The warp transitions: stored grids replayed into the snapshot's mesh.
#include "libCore/scenes/TransitionWarps.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/display/DDImage.h"

namespace Brio {

MeshWarpTransition::MeshWarpTransition(BrioAppBase* app, TransitionCallback* callback, Image* image,
    const MeshFrameList& frames)
    : Transitions(app, callback, image), mFrames(frames), mFrameCount(static_cast<int32_t>(frames.size()))
{
    // These kinds need a picture to bend; they never capture the screen themselves.
    if (!mSnapshot)
        return;
    mSnapshotWidth = mSnapshot->GetWidth();
    mSnapshotHeight = mSnapshot->GetHeight();
    mMesh = std::make_unique<DistortionMesh>(kWarpColumns, kWarpRows);
    mMesh->SetImage(mSnapshot.get(), Rect(0, 0, mSnapshotWidth, mSnapshotHeight));
    mMesh->SetSize(static_cast<float>(mSnapshotWidth), static_cast<float>(mSnapshotHeight));
    mMesh->SetColor(0xFFFFFFFFu);
}

MeshWarpTransition::~MeshWarpTransition() = default;

void MeshWarpTransition::Update()
{
    if (!mRunning)
        return;
    if (!mMesh) {
        // No picture: end at once instead of never.
        EndOnce();
        return;
    }
    if (mFrameCount > 0) {
        if (static_cast<size_t>(mFrameIndex) < mFrames.size())
            mFrames[static_cast<size_t>(mFrameIndex)].ApplyTo(*mMesh);
        ++mFrameIndex;
        // The last eighth of the frames is never shown.
        if (mFrameIndex >= mFrameCount - mFrameCount / 8)
            EndOnce();
        MarkDirty();
        return;
    }
    if (!LiveStep())
        EndOnce(); // without frames a page kind has nothing to play
    Transitions::Update();
}

void MeshWarpTransition::Draw(Graphics* g)
{
    if (!mMesh)
        return;
    const int mode = g->GetDrawMode();
    mMesh->SetDrawMode(MeshDrawMode());
    mMesh->Draw(g, 0.0f, 0.0f);
    g->SetDrawMode(mode);
}

bool TransitionTwist::LiveStep()
{
    SetTwistGrid(*mMesh, mTwistAngle, mSnapshotWidth, mSnapshotHeight);
    mSnapshotWidth -= 12;
    mSnapshotHeight -= 9;
    mTwistAngle += 0.008;
    if (mSnapshotWidth < 32 || mSnapshotHeight < 32)
        EndOnce();
    MarkDirty();
    return true;
}

} // namespace Brio

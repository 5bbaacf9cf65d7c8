#pragma once
// The three warp transitions: the snapshot drawn through a 60 x 45 distortion mesh
// whose grid is replayed from the stored frames, one per update; the twist also has
// a live mode that computes its grid when no frames are stored. Depends on
// Transitions and MeshFrame.

#include "libCore/scenes/MeshFrame.h"
#include "libCore/scenes/Transitions.h"

#include <memory>

namespace Brio {

class MeshWarpTransition : public Transitions
{
public:
    ~MeshWarpTransition() override;

    // Without a snapshot the warp ends at its first update, telling the callback once.
    void Update() override;
    void Draw(Graphics* g) override;

    int GetFrameIndex() const { return mFrameIndex; }
    int GetFrameCount() const { return mFrameCount; }
    const DistortionMesh* GetMesh() const { return mMesh.get(); }

protected:
    MeshWarpTransition(BrioAppBase* app, TransitionCallback* callback, Image* image, const MeshFrameList& frames);
    // Without stored frames: true when the kind has a live step (which ran).
    virtual bool LiveStep() { return false; }
    virtual int MeshDrawMode() const { return 0; }

    const MeshFrameList& mFrames;
    std::unique_ptr<DistortionMesh> mMesh;
    double mTwistAngle = 0.79;
    int32_t mFrameIndex = 0;
    int32_t mFrameCount = 0;
    int32_t mSnapshotWidth = 0;
    int32_t mSnapshotHeight = 0;
};

class TransitionTwist : public MeshWarpTransition
{
public:
    TransitionTwist(BrioAppBase* app, TransitionCallback* callback, Image* image)
        : MeshWarpTransition(app, callback, image, TwistFrames())
    {
    }

protected:
    bool LiveStep() override;
    // Additive over the second half, so the turning picture brightens as it goes.
    int MeshDrawMode() const override { return mFrameIndex > mFrameCount / 2 ? 1 : 0; }
};

class TransitionPageFlip : public MeshWarpTransition
{
public:
    TransitionPageFlip(BrioAppBase* app, TransitionCallback* callback, Image* image)
        : MeshWarpTransition(app, callback, image, PageFlipFrames())
    {
    }
};

class TransitionPageSkew : public MeshWarpTransition
{
public:
    TransitionPageSkew(BrioAppBase* app, TransitionCallback* callback, Image* image)
        : MeshWarpTransition(app, callback, image, PageSkewFrames())
    {
    }
};

} // namespace Brio

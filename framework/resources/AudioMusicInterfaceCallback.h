#pragma once
// Told by the music interface when a channel it watches has ended, and when its update is over.

namespace Brio {

class AudioMusicInterfaceCallback
{
public:
    virtual ~AudioMusicInterfaceCallback() = default;
    // kind: 0 tracker module, 1 sample, 2 stream, -1 a record holding none.
    virtual void ChannelStopped(int id, int kind)
    {
        (void)id;
        (void)kind;
    }
    // At the end of every update of the interface, after any ChannelStopped.
    virtual void Updated() {}
};

} // namespace Brio

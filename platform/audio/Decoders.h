#pragma once
// Decoding of sound files held in memory into 16-bit samples: WAV (through SDL's
// loader), Ogg Vorbis (libvorbisfile), MP3 (libmpg123) and tracker modules (libxmp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::audio {

// A whole sound decoded: interleaved 16-bit samples, one or two channels.
struct Pcm
{
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// A sound decoded while it plays.
class Source
{
public:
    virtual ~Source() = default;
    int Channels() const { return m_channels; }
    int Rate() const { return m_rate; }
    // Decodes up to frames frames; fewer only at the end of the data (0 there).
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    virtual bool Seek(uint64_t frame) = 0;
    // Total frames, 0 when unknown.
    virtual uint64_t Length() const = 0;
    // Called when a looping channel reaches the end: carries on from the loop point.
    virtual bool ContinueLoop() { return Seek(0); }

protected:
    int m_channels = 0;
    int m_rate = 0;
};

enum class FileFormat { Unknown, Wave, Vorbis, Mp3 };

FileFormat SniffFormat(const uint8_t* data, size_t size);

// A sound decoded whole (an effect) lasts at most ten minutes and takes at most the
// samples of ten minutes at 48 kHz stereo (110 MiB). The length is read from the
// file before decoding and refused past the bound; a file that understates it is
// stopped at the bound while decoding. Streams are not bounded: they hold only a
// window of decoded frames.
constexpr uint64_t kMaxWholeSeconds = 600;
constexpr uint64_t kMaxWholeSamples = kMaxWholeSeconds * 48000 * 2;

// Most frames a sound of this rate and channel count may hold when decoded whole.
uint64_t MaxWholeFrames(int rate, int channels);

// Decodes a WAV, Ogg Vorbis or MP3 file whole. False with the reason in *error.
// Something worth telling that did not stop the decoding (a chained stream cut
// short) is put in *notice.
bool DecodeWhole(const uint8_t* data, size_t size, Pcm* out, std::string* error, std::string* notice = nullptr);

// A decoder reading the file in place (the bytes must outlive it). A WAV file of
// plain integer or float samples is read as it plays; any other WAV file is decoded
// whole at once (within the bound above), *whole then receives it and the result is
// null.
std::unique_ptr<Source> OpenStream(const uint8_t* data, size_t size, std::shared_ptr<const Pcm>* whole,
    std::string* error, std::string* notice = nullptr);

// A tracker module rendered as stereo at the given rate (8000 to 48000). It ends at
// its loop point, where ContinueLoop carries on along the module's own loop.
class ModuleSource : public Source
{
public:
    static std::unique_ptr<ModuleSource> Open(const uint8_t* data, size_t size, int rate, std::string* error);
    ~ModuleSource() override;

    size_t Read(int16_t* out, size_t frames) override;
    bool Seek(uint64_t frame) override;
    uint64_t Length() const override { return m_lengthFrames; }
    bool ContinueLoop() override;

    // Order position: order in the low 16 bits, row in the next 16.
    uint32_t OrderPosition() const;
    bool SetOrderPosition(int order, int row);
    int Orders() const { return m_orders; }
    void SetSmooth(bool smooth);

private:
    ModuleSource() = default;
    bool Restart();
    bool RenderFrame();

    void* m_context = nullptr; // the player's context
    int m_orders = 0;
    uint64_t m_lengthFrames = 0;
    bool m_smooth = false;
    int m_loopCount = 0;
    bool m_atLoop = false;  // the module has jumped back; the pending frame belongs to the next pass
    bool m_ended = false;
    int m_order = 0, m_row = 0;
    std::vector<int16_t> m_pending; // rendered frames not handed out yet
    size_t m_pendingOffset = 0;     // in samples
};

} // namespace platform::audio

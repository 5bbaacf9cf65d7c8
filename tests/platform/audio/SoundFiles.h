#pragma once
// Ogg Vorbis, MP3 and tracker-module files made in memory for the audio tests.

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace testaudio {

// A sine of the given frequency, encoded as Ogg Vorbis. Files of distinct serials
// joined one after the other make a chained file.
inline std::vector<uint8_t> OggSine(int channels, int rate, size_t frames, double hz, int serial = 1)
{
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.5f) != 0)
        return out;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    auto emit = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&os, &page))
        emit();
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min<size_t>(1024, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(done + i) / rate));
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page)) {
                    emit();
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// The file cut before its first page of audio: the headers are whole, no sample is left.
inline std::vector<uint8_t> OggHeadersOnly(const std::vector<uint8_t>& ogg)
{
    size_t at = 0;
    while (at + 27 <= ogg.size() && std::memcmp(ogg.data() + at, "OggS", 4) == 0) {
        uint64_t granule = 0;
        for (int i = 7; i >= 0; --i)
            granule = granule << 8 | ogg[at + 6 + static_cast<size_t>(i)];
        if (granule != 0)
            break;
        size_t segments = ogg[at + 26], body = 0;
        for (size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i)
            body += ogg[at + 27 + i];
        at += 27 + segments + body;
    }
    return std::vector<uint8_t>(ogg.begin(), ogg.begin() + static_cast<long>(std::min(at, ogg.size())));
}

// frames MPEG-1 layer III frames of silence, mono, 44100 Hz, 128 kbit/s: 1152
// samples each.
inline std::vector<uint8_t> SilentMp3(int frames)
{
    const size_t frameBytes = 144 * 128000 / 44100;
    std::vector<uint8_t> out;
    for (int f = 0; f < frames; ++f) {
        std::vector<uint8_t> frame(frameBytes, 0);
        frame[0] = 0xFF;
        frame[1] = 0xFB;
        frame[2] = 0x90;
        frame[3] = 0xC0;
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// A four-channel module with one looping square-wave instrument; each of its orders
// plays two rows at the fastest speed (about 40 ms), the first row sounding a note.
inline std::vector<uint8_t> TinyModule(int orders)
{
    std::vector<uint8_t> m(1084, 0);
    std::memcpy(m.data(), "brio test", 9);
    uint8_t* s = m.data() + 20; // the first instrument
    std::memcpy(s, "square", 6);
    s[22] = 0; s[23] = 32;  // length in words: 64 bytes
    s[24] = 0;              // finetune
    s[25] = 64;             // volume
    s[26] = 0; s[27] = 0;   // loop start
    s[28] = 0; s[29] = 32;  // loop length in words
    for (int i = 1; i < 31; ++i)
        m[20 + i * 30 + 29] = 1; // the other instruments: empty, loop length 1
    m[950] = static_cast<uint8_t>(orders);
    m[951] = 127;
    for (int i = 0; i < orders; ++i)
        m[952 + i] = 0;
    std::memcpy(m.data() + 1080, "M.K.", 4);
    std::vector<uint8_t> pattern(1024, 0);
    const int period = 428;
    uint8_t* cell = pattern.data();
    cell[0] = static_cast<uint8_t>((1 & 0xF0) | (period >> 8));
    cell[1] = static_cast<uint8_t>(period & 0xFF);
    cell[2] = static_cast<uint8_t>(((1 & 0x0F) << 4) | 0xF); // speed
    cell[3] = 1;
    uint8_t* next = pattern.data() + 16; // row 1, channel 0
    next[2] = 0xD;                       // pattern break
    next[3] = 0;
    m.insert(m.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < 64; ++i)
        m.push_back(static_cast<uint8_t>(i < 32 ? 0x60 : 0xA0));
    return m;
}

} // namespace testaudio

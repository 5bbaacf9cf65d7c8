#pragma once
// Little-endian writer of the particle engine's binary files: fixed-size integers,
// 32-bit floats and short strings appended to a byte buffer. BinReader reads the same
// layout back.

#include <cstdint>
#include <string>
#include <vector>

namespace Brio {

class BinWriter
{
public:
    void WriteU8(uint8_t value) { mBytes.push_back(value); }
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteF32(float value);
    // A u16 byte count and the bytes; false (and nothing written) above 65535 bytes.
    bool WriteString(const std::string& text);
    void WriteBytes(const void* data, size_t size);

    const std::vector<uint8_t>& Bytes() const { return mBytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(mBytes); }

private:
    std::vector<uint8_t> mBytes;
};

} // namespace Brio

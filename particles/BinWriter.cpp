#include "particles/BinWriter.h"

#include <cstring>

namespace Brio {

void BinWriter::WriteU16(uint16_t value)
{
    mBytes.push_back(static_cast<uint8_t>(value));
    mBytes.push_back(static_cast<uint8_t>(value >> 8));
}

void BinWriter::WriteU32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        mBytes.push_back(static_cast<uint8_t>(value >> shift));
}

void BinWriter::WriteF32(float value)
{
    uint32_t bits;
    static_assert(sizeof bits == sizeof value, "32-bit floats");
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bits);
}

bool BinWriter::WriteString(const std::string& text)
{
    if (text.size() > 0xFFFF)
        return false;
    WriteU16(static_cast<uint16_t>(text.size()));
    WriteBytes(text.data(), text.size());
    return true;
}

void BinWriter::WriteBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
}

} // namespace Brio

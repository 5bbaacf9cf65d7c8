#include "particles/BinReader.h"

#include <cstring>

namespace Brio {

bool BinReader::Take(size_t count, const uint8_t*& at)
{
    if (mFailed || count > mSize - mPos) {
        mFailed = true;
        return false;
    }
    at = mData + mPos;
    mPos += count;
    return true;
}

bool BinReader::ReadU8(uint8_t& out)
{
    const uint8_t* at;
    out = 0;
    if (!Take(1, at))
        return false;
    out = at[0];
    return true;
}

bool BinReader::ReadU16(uint16_t& out)
{
    const uint8_t* at;
    out = 0;
    if (!Take(2, at))
        return false;
    out = static_cast<uint16_t>(at[0] | (at[1] << 8));
    return true;
}

bool BinReader::ReadU32(uint32_t& out)
{
    const uint8_t* at;
    out = 0;
    if (!Take(4, at))
        return false;
    out = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
    return true;
}

bool BinReader::ReadI32(int32_t& out)
{
    uint32_t bits;
    bool ok = ReadU32(bits);
    out = static_cast<int32_t>(bits);
    return ok;
}

bool BinReader::ReadF32(float& out)
{
    uint32_t bits;
    bool ok = ReadU32(bits);
    std::memcpy(&out, &bits, sizeof out);
    return ok;
}

bool BinReader::ReadString(std::string& out, size_t maxLength)
{
    out.clear();
    uint16_t length;
    if (!ReadU16(length))
        return false;
    if (length > maxLength) {
        mFailed = true;
        return false;
    }
    const uint8_t* at;
    if (!Take(length, at))
        return false;
    out.assign(reinterpret_cast<const char*>(at), length);
    return true;
}

} // namespace Brio

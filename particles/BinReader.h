#pragma once
// Bound-checked little-endian reader over a block of bytes, the counterpart of
// BinWriter. A read past the end fails, leaves the output at 0 and makes every later
// read fail too, so a caller may read a whole record and test Ok() once.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brio {

class BinReader
{
public:
    BinReader(const void* data, size_t size) : mData(static_cast<const uint8_t*>(data)), mSize(size) {}

    bool ReadU8(uint8_t& out);
    bool ReadU16(uint16_t& out);
    bool ReadU32(uint32_t& out);
    bool ReadI32(int32_t& out);
    bool ReadF32(float& out);
    // A u16 byte count and the bytes; fails when the count exceeds maxLength or the
    // bytes left.
    bool ReadString(std::string& out, size_t maxLength);

    bool Ok() const { return !mFailed; }
    size_t Position() const { return mPos; }
    size_t Remaining() const { return mFailed ? 0 : mSize - mPos; }

private:
    bool Take(size_t count, const uint8_t*& at);

    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
    bool mFailed = false;
};

} // namespace Brio

#pragma once
// A growable byte array written and read as a stream of bits: bit fields, bytes,
// 32-bit numbers and strings come back in the order they were written. Bit p lives in
// byte p / 8 at bit p % 8 from the least significant end; multi-bit values go least
// significant bit first, multi-byte values least significant byte first. Reads past
// the end give zeros.

#include <cstdint>
#include <string>
#include <vector>

namespace Brio {

class Buffer
{
public:
    // Strings carry a 16-bit length that the reader takes as signed.
    static constexpr size_t kMaxStringLength = 32767;

    Buffer() = default;
    virtual ~Buffer() = default;

    void WriteByte(unsigned char b);
    void WriteNumBits(int value, int count); // count 0 to 32
    void WriteBoolean(bool v);
    void WriteLong(int v);
    // A string longer than kMaxStringLength cannot be read back: it is refused, nothing
    // is written, and the result is false.
    bool WriteString(const std::string& s);
    void WriteBytes(const unsigned char* p, int n);

    unsigned char ReadByte();
    int ReadNumBits(int count, bool signExtend);
    bool ReadBoolean();
    int ReadLong();
    void ReadBytes(unsigned char* p, int n);
    std::string ReadString();

    void Clear();
    void SeekFirst() { m_readBitPos = 0; }
    int GetDataLen() const { return (m_dataBitSize + 7) / 8; }
    bool AtEnd() const { return m_readBitPos >= m_dataBitSize; }
    const unsigned char* GetDataPtr() const { return m_data.empty() ? nullptr : m_data.data(); }
    unsigned char* GetDataPtr() { return m_data.empty() ? nullptr : m_data.data(); }

private:
    bool Full(int bits) const;
    void Advance(int bits);

    std::vector<unsigned char> m_data;
    int m_dataBitSize = 0;
    int m_readBitPos = 0;
    int m_writeBitPos = 0;
};

} // namespace Brio

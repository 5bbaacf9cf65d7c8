#include "framework/app/Buffer.h"

#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <climits>

namespace Brio {

bool Buffer::Full(int bits) const
{
    // Positions are ints; a buffer never grows past what they can count.
    return m_writeBitPos > INT_MAX - bits;
}

void Buffer::Advance(int bits)
{
    m_writeBitPos += bits;
    m_dataBitSize = std::max(m_dataBitSize, m_writeBitPos);
}

void Buffer::WriteByte(unsigned char b)
{
    if (Full(8))
        return;
    int shift = m_writeBitPos % 8;
    if (shift == 0) {
        m_data.push_back(b);
    } else {
        m_data.back() = static_cast<unsigned char>(m_data.back() | (b << shift));
        m_data.push_back(static_cast<unsigned char>(b >> (8 - shift)));
    }
    Advance(8);
}

void Buffer::WriteNumBits(int value, int count)
{
    count = std::clamp(count, 0, 32);
    if (Full(count))
        return;
    uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < count; ++i) {
        if (m_writeBitPos % 8 == 0)
            m_data.push_back(0);
        if ((bits >> i) & 1u)
            m_data.back() = static_cast<unsigned char>(m_data.back() | (1u << (m_writeBitPos % 8)));
        Advance(1);
    }
}

void Buffer::WriteBoolean(bool v)
{
    WriteByte(v ? 1 : 0);
}

void Buffer::WriteLong(int v)
{
    uint32_t bits = static_cast<uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<unsigned char>(bits >> shift));
}

bool Buffer::WriteString(const std::string& s)
{
    size_t length = s.size();
    if (length > kMaxStringLength) {
        platform::DebugOutput("Buffer: a string of " + std::to_string(length) + " bytes is longer than the " +
            std::to_string(kMaxStringLength) + " a buffer can hold; it was not written\r\n");
        return false;
    }
    WriteByte(static_cast<unsigned char>(length & 0xFF));
    WriteByte(static_cast<unsigned char>(length >> 8));
    for (size_t i = 0; i < length; ++i)
        WriteByte(static_cast<unsigned char>(s[i]));
    return true;
}

void Buffer::WriteBytes(const unsigned char* p, int n)
{
    if (!p)
        return;
    for (int i = 0; i < n; ++i)
        WriteByte(p[i]);
}

unsigned char Buffer::ReadByte()
{
    size_t byte = static_cast<size_t>(m_readBitPos) / 8;
    if (m_data.size() <= (static_cast<size_t>(m_readBitPos) + 7) / 8)
        return 0;
    int shift = m_readBitPos % 8;
    unsigned char value;
    if (shift == 0)
        value = m_data[byte];
    else
        value = static_cast<unsigned char>((m_data[byte] >> shift) | (m_data[byte + 1] << (8 - shift)));
    m_readBitPos += 8;
    return value;
}

int Buffer::ReadNumBits(int count, bool signExtend)
{
    count = std::clamp(count, 0, 32);
    uint32_t result = 0;
    bool last = false;
    for (int i = 0; i < count; ++i) {
        size_t byte = static_cast<size_t>(m_readBitPos) / 8;
        if (byte >= m_data.size())
            break;
        last = (m_data[byte] >> (m_readBitPos % 8)) & 1u;
        if (last)
            result |= 1u << i;
        ++m_readBitPos;
    }
    if (signExtend && last && count < 32)
        result |= ~0u << count;
    return static_cast<int>(result);
}

bool Buffer::ReadBoolean()
{
    return ReadByte() != 0;
}

int Buffer::ReadLong()
{
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8)
        value |= uint32_t(ReadByte()) << shift;
    return static_cast<int>(value);
}

void Buffer::ReadBytes(unsigned char* p, int n)
{
    if (!p)
        return;
    for (int i = 0; i < n; ++i)
        p[i] = ReadByte();
}

std::string Buffer::ReadString()
{
    unsigned low = ReadByte();
    unsigned high = ReadByte();
    int length = static_cast<int16_t>(static_cast<uint16_t>(low | high << 8));
    std::string s;
    if (length > 0) {
        s.resize(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i)
            s[static_cast<size_t>(i)] = static_cast<char>(ReadByte());
    }
    return s;
}

void Buffer::Clear()
{
    m_data.clear();
    m_dataBitSize = 0;
    m_readBitPos = 0;
    m_writeBitPos = 0;
}

} // namespace Brio

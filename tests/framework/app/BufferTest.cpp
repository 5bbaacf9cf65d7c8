#include "framework/app/Buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace Brio {
namespace {

std::vector<unsigned char> Bytes(const Buffer& b)
{
    const unsigned char* p = b.GetDataPtr();
    return p ? std::vector<unsigned char>(p, p + b.GetDataLen()) : std::vector<unsigned char>();
}

TEST(Buffer, BitFieldsAndBytesShareOneStream)
{
    Buffer b;
    b.WriteNumBits(1, 1);
    b.WriteNumBits(0x12, 5);
    b.WriteByte(0xAB);
    EXPECT_EQ(Bytes(b), (std::vector<unsigned char>{0xE5, 0x2A}));
    EXPECT_EQ(b.GetDataLen(), 2);
    EXPECT_EQ(b.ReadNumBits(1, false), 1);
    EXPECT_EQ(b.ReadNumBits(5, false), 18);
    EXPECT_EQ(b.ReadByte(), 0xAB);
    EXPECT_TRUE(b.AtEnd());

    Buffer s;
    s.WriteNumBits(0b101, 3);
    s.WriteNumBits(0b001, 3);
    EXPECT_EQ(s.ReadNumBits(3, true), -3);
    EXPECT_EQ(s.ReadNumBits(3, false), 1);
    EXPECT_EQ(s.ReadNumBits(8, true), 0) << "nothing left to read";

    Buffer n;
    n.WriteNumBits(-1, 32);
    n.WriteNumBits(0x7, 40); // more than 32 bits is 32
    EXPECT_EQ(n.ReadNumBits(32, true), -1);
    EXPECT_EQ(n.ReadNumBits(32, false), 7);
}

TEST(Buffer, NumbersAndStringsRoundTripAndReadsPastTheEndGiveZeros)
{
    Buffer b;
    EXPECT_EQ(b.GetDataPtr(), nullptr);
    EXPECT_EQ(b.ReadByte(), 0);
    b.WriteLong(0x01020304);
    b.WriteString("abc");
    EXPECT_EQ(Bytes(b), (std::vector<unsigned char>{4, 3, 2, 1, 3, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(b.ReadLong(), 0x01020304);
    EXPECT_EQ(b.ReadString(), "abc");
    EXPECT_EQ(b.ReadByte(), 0);

    // Unaligned, the longest string that fits its length field reads back; one byte
    // more is refused whole, and what comes after still reads back.
    Buffer u;
    u.WriteNumBits(1, 3);
    u.WriteBoolean(true);
    EXPECT_TRUE(u.WriteString(std::string(Buffer::kMaxStringLength, 'x')));
    const int before = u.GetDataLen();
    EXPECT_FALSE(u.WriteString(std::string(Buffer::kMaxStringLength + 1, 'y')));
    EXPECT_EQ(u.GetDataLen(), before);
    u.WriteLong(-5);
    EXPECT_EQ(u.ReadNumBits(3, false), 1);
    EXPECT_TRUE(u.ReadBoolean());
    EXPECT_EQ(u.ReadString(), std::string(Buffer::kMaxStringLength, 'x'));
    EXPECT_EQ(u.ReadLong(), -5);
    EXPECT_TRUE(u.AtEnd());

    u.Clear();
    EXPECT_EQ(u.GetDataLen(), 0);
    u.WriteNumBits(0x1FF, 9);
    EXPECT_EQ(u.GetDataLen(), 2);
    EXPECT_EQ(u.ReadByte(), 0xFF);
    EXPECT_FALSE(u.AtEnd());
    unsigned char rest[2] = {9, 9};
    u.ReadBytes(rest, 2);
    EXPECT_EQ(rest[0], 1);
    EXPECT_EQ(rest[1], 0);
}

} // namespace
} // namespace Brio

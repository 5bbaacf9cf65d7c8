#pragma once
// Window messages as the game's window procedure expects them: a record of window,
// message id, wParam and lParam with the meaning each message has on the system the
// game was designed for (mouse positions packed in lParam as signed 16-bit halves,
// held buttons and keys in wParam, key codes as virtual-key numbers).

#include <cstdint>

namespace platform {

using WindowId = uint32_t;

enum MessageId : uint32_t {
    kMsgNull = 0x0000,
    kMsgDestroy = 0x0002,
    kMsgMove = 0x0003,
    kMsgSize = 0x0005,
    kMsgPaint = 0x000F,
    kMsgClose = 0x0010,
    kMsgSysColorChange = 0x0015,
    kMsgEndSession = 0x0016, // the session or a signal asks the program to end
    kMsgDisplayChange = 0x007E,
    kMsgActivateApp = 0x001C,
    kMsgKeyDown = 0x0100,
    kMsgKeyUp = 0x0101,
    kMsgChar = 0x0102,
    kMsgSysKeyDown = 0x0104,
    kMsgSysKeyUp = 0x0105,
    kMsgSysChar = 0x0106,
    kMsgTimer = 0x0113,
    kMsgMouseMove = 0x0200,
    kMsgLButtonDown = 0x0201,
    kMsgLButtonUp = 0x0202,
    kMsgLButtonDblClk = 0x0203,
    kMsgRButtonDown = 0x0204,
    kMsgRButtonUp = 0x0205,
    kMsgRButtonDblClk = 0x0206,
    kMsgMButtonDown = 0x0207,
    kMsgMButtonUp = 0x0208,
    kMsgMButtonDblClk = 0x0209,
    kMsgMouseWheel = 0x020A,
    kMsgNotify = 0x8001, // a second start of the program asked this one to come forward
};

// wParam of kMsgSize
enum SizeKind : uint32_t { kSizeRestored = 0, kSizeMinimized = 1, kSizeMaximized = 2 };

// wParam bits of mouse messages
enum MouseKeyBits : uint32_t {
    kMkLButton = 0x0001,
    kMkRButton = 0x0002,
    kMkShift = 0x0004,
    kMkControl = 0x0008,
    kMkMButton = 0x0010,
};

// Virtual-key numbers of the keys the game looks at; letters and digits are their
// upper-case ASCII codes.
enum VirtualKey : uint32_t {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12, // Alt
    kVkPause = 0x13,
    kVkCapital = 0x14,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPrior = 0x21,
    kVkNext = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkNumpad0 = 0x60,
    kVkMultiply = 0x6A,
    kVkAdd = 0x6B,
    kVkSubtract = 0x6D,
    kVkDecimal = 0x6E,
    kVkDivide = 0x6F,
    kVkF1 = 0x70,
    kVkF4 = 0x73,
    kVkF12 = 0x7B,
    kVkOemPlus = 0xBB,
    kVkOemComma = 0xBC,
    kVkOemMinus = 0xBD,
    kVkOemPeriod = 0xBE,
    kVkOem2 = 0xBF, // "/?"
    kVkOem3 = 0xC0, // "`~"
    kVkOem4 = 0xDB, // "[{"
    kVkOem5 = 0xDC, // "\|"
    kVkOem6 = 0xDD, // "]}"
    kVkOem7 = 0xDE, // "'\""
    kVkOem1 = 0xBA, // ";:"
};

struct WindowMessage
{
    WindowId window = 0;
    uint32_t message = kMsgNull;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

inline intptr_t PackPoint(int x, int y)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
        static_cast<uint16_t>(x));
}
inline int PointX(intptr_t lParam) { return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF); }
inline int PointY(intptr_t lParam) { return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF); }
inline int WheelDelta(uintptr_t wParam) { return static_cast<int16_t>((static_cast<uint32_t>(wParam) >> 16) & 0xFFFF); }

} // namespace platform

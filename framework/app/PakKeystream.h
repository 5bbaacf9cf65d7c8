#pragma once
// The byte keystream that scrambles pak archives, scrambled XML files and the save
// file. A state is four 32-bit words; every step changes them and yields one byte,
// which is XORed with the data, so the same operation scrambles and unscrambles.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class SettingsStore;
}

namespace Brio {

constexpr uint32_t kPakKeystreamParam0 = 0x8BAD9DF5u;
constexpr uint32_t kPakKeystreamParam1 = 0x26B73199u;

inline uint8_t PakKeystreamStep(uint32_t state[4])
{
    state[2] += kPakKeystreamParam0;
    state[3] += kPakKeystreamParam1;
    state[1] -= state[3];
    uint32_t t = state[0] + state[2];
    state[0] = ((state[1] ^ t) * t) >> 8;
    return static_cast<uint8_t>(state[0]);
}

// XORs count bytes of source with the keystream into destination (they may be the same
// buffer), advancing the state by count steps.
void PakKeystreamXor(const uint8_t* source, uint8_t* destination, size_t count, uint32_t state[4]);

// The cipher state: the words every archive member's keystream starts from, and the
// default state of scrambled XML files and the save file. The application takes it
// from its settings; it is never written to any log.
void DefaultCipherState(uint32_t state[4]);
void SetCipherState(const uint32_t state[4]);
void GetCipherState(uint32_t state[4]);
// Reads the binary value "CipherState" (16 bytes, four little-endian words) under `key`
// of the store and makes it the cipher state. No value leaves the built-in state in
// place and is true; a value of the wrong type or size is refused (false, a debug line
// that names the value but never shows it) and the built-in state stays.
bool LoadCipherStateSetting(const platform::SettingsStore& store, const std::string& key);

// Per-handle keystream position past the end of a table (see below).
struct PakKeystreamCursor
{
    uint32_t state[4] = {0, 0, 0, 0};
    uint64_t position = UINT64_MAX; // keystream position `state` stands at; MAX when unset
};

// The keystream bytes of one start state, worked out once and shared. Every member of an
// archive starts its keystream from the same state, so a read at any position XORs with
// this table instead of stepping from the start: reads run at copying speed and seeking
// costs nothing. The table is filled lazily up to kLimit bytes; positions past that go on
// stepping from the state at its end, carried in the caller's cursor. Thread-safe.
class PakKeystreamTable
{
public:
    static constexpr size_t kLimit = size_t(32) << 20;

    explicit PakKeystreamTable(const uint32_t initial[4]);
    PakKeystreamTable(const PakKeystreamTable&) = delete;
    PakKeystreamTable& operator=(const PakKeystreamTable&) = delete;

    bool StartsFrom(const uint32_t state[4]) const;
    // destination[i] = source[i] XOR keystream byte (position + i), for count bytes;
    // source and destination may be the same.
    void Apply(const uint8_t* source, uint8_t* destination, size_t count, uint64_t position,
        PakKeystreamCursor* cursor) const;
    uint8_t ByteAt(uint64_t position, PakKeystreamCursor* cursor) const;

private:
    const uint8_t* Ready(size_t length) const;
    void ApplyTail(const uint8_t* source, uint8_t* destination, size_t count, uint64_t position,
        PakKeystreamCursor* cursor) const;

    uint32_t m_initial[4];
    std::unique_ptr<uint8_t[]> m_bytes; // kLimit bytes; pages are touched only as filled
    mutable std::atomic<size_t> m_ready{0};
    mutable uint32_t m_state[4];        // the state after m_ready steps (under m_lock)
    mutable std::mutex m_lock;
};

// The shared table of a start state (a small cache: archives normally share one state).
std::shared_ptr<const PakKeystreamTable> PakKeystreamTableFor(const uint32_t state[4]);

} // namespace Brio

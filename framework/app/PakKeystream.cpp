#include "framework/app/PakKeystream.h"

#include "platform/settings/SettingsStore.h"
#include "platform/system/DebugOutput.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Brio {
namespace {

// The built-in start state; the setting "CipherState" takes its place when present.
constexpr uint32_t kBuiltInState[4] = {0xC7BC4AFCu, 0xB590E443u, 0x597B3824u, 0x726FD4F1u};

std::mutex g_cipherLock;
uint32_t g_cipherState[4] = {kBuiltInState[0], kBuiltInState[1], kBuiltInState[2], kBuiltInState[3]};

constexpr size_t kFillChunk = size_t(64) << 10;

void XorBytes(const uint8_t* source, const uint8_t* key, uint8_t* destination, size_t count)
{
    // Four 16-byte words per step, so the XOR costs no more than the copy it rides on.
    // Member data comes straight from the mapped archive, mostly not yet in any cache;
    // asking for it a few pages ahead keeps the loads from waiting on memory.
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= count; i += 64) {
        __builtin_prefetch(source + i + 4096, 0, 0);
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 16));
        __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 32));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 48));
        a = _mm_xor_si128(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i)));
        b = _mm_xor_si128(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i + 16)));
        c = _mm_xor_si128(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i + 32)));
        d = _mm_xor_si128(d, _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + i + 48)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i + 48), d);
    }
#endif
    for (; i + 8 <= count; i += 8) {
        uint64_t word, mask;
        std::memcpy(&word, source + i, 8);
        std::memcpy(&mask, key + i, 8);
        word ^= mask;
        std::memcpy(destination + i, &word, 8);
    }
    for (; i < count; ++i)
        destination[i] = static_cast<uint8_t>(source[i] ^ key[i]);
}

} // namespace

void PakKeystreamXor(const uint8_t* source, uint8_t* destination, size_t count, uint32_t state[4])
{
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint8_t>(source[i] ^ PakKeystreamStep(state));
}

void DefaultCipherState(uint32_t state[4])
{
    std::memcpy(state, kBuiltInState, sizeof(kBuiltInState));
}

void SetCipherState(const uint32_t state[4])
{
    std::lock_guard<std::mutex> guard(g_cipherLock);
    std::memcpy(g_cipherState, state, sizeof(g_cipherState));
}

void GetCipherState(uint32_t state[4])
{
    std::lock_guard<std::mutex> guard(g_cipherLock);
    std::memcpy(state, g_cipherState, sizeof(g_cipherState));
}

bool LoadCipherStateSetting(const platform::SettingsStore& store, const std::string& key)
{
    uint32_t type = 0;
    std::vector<uint8_t> data;
    if (!store.Read(key, "CipherState", &type, &data))
        return true;
    if (type != platform::kSettingsBinary || data.size() != 16) {
        platform::DebugOutput("The setting \"CipherState\" under \"" + key +
            "\" is not 16 bytes of binary data; the built-in cipher state is used\r\n");
        return false;
    }
    uint32_t state[4];
    for (int w = 0; w < 4; ++w)
        state[w] = uint32_t(data[4 * w]) | uint32_t(data[4 * w + 1]) << 8 | uint32_t(data[4 * w + 2]) << 16 |
            uint32_t(data[4 * w + 3]) << 24;
    SetCipherState(state);
    return true;
}

PakKeystreamTable::PakKeystreamTable(const uint32_t initial[4]) : m_bytes(new uint8_t[kLimit])
{
    std::memcpy(m_initial, initial, sizeof(m_initial));
    std::memcpy(m_state, initial, sizeof(m_state));
}

bool PakKeystreamTable::StartsFrom(const uint32_t state[4]) const
{
    return std::memcmp(m_initial, state, sizeof(m_initial)) == 0;
}

const uint8_t* PakKeystreamTable::Ready(size_t length) const
{
    if (m_ready.load(std::memory_order_acquire) >= length)
        return m_bytes.get();
    std::lock_guard<std::mutex> guard(m_lock);
    size_t ready = m_ready.load(std::memory_order_relaxed);
    if (ready < length) {
        size_t target = std::min(kLimit, (length + kFillChunk - 1) / kFillChunk * kFillChunk);
        uint8_t* bytes = m_bytes.get();
        for (size_t i = ready; i < target; ++i)
            bytes[i] = PakKeystreamStep(m_state);
        m_ready.store(target, std::memory_order_release);
    }
    return m_bytes.get();
}

void PakKeystreamTable::Apply(const uint8_t* source, uint8_t* destination, size_t count, uint64_t position,
    PakKeystreamCursor* cursor) const
{
    if (count == 0)
        return;
    if (position < kLimit) {
        size_t head = static_cast<size_t>(std::min<uint64_t>(count, kLimit - position));
        const uint8_t* key = Ready(static_cast<size_t>(position) + head) + position;
        XorBytes(source, key, destination, head);
        source += head;
        destination += head;
        count -= head;
        position += head;
    }
    if (count > 0)
        ApplyTail(source, destination, count, position, cursor);
}

uint8_t PakKeystreamTable::ByteAt(uint64_t position, PakKeystreamCursor* cursor) const
{
    uint8_t zero = 0, out = 0;
    Apply(&zero, &out, 1, position, cursor);
    return out;
}

void PakKeystreamTable::ApplyTail(const uint8_t* source, uint8_t* destination, size_t count, uint64_t position,
    PakKeystreamCursor* cursor) const
{
    PakKeystreamCursor local;
    if (!cursor)
        cursor = &local;
    if (cursor->position == UINT64_MAX || cursor->position < kLimit || cursor->position > position) {
        Ready(kLimit);
        // Once the table is full its end state never changes again.
        std::lock_guard<std::mutex> guard(m_lock);
        std::memcpy(cursor->state, m_state, sizeof(m_state));
        cursor->position = kLimit;
    }
    for (; cursor->position < position; ++cursor->position)
        PakKeystreamStep(cursor->state);
    PakKeystreamXor(source, destination, count, cursor->state);
    cursor->position += count;
}

std::shared_ptr<const PakKeystreamTable> PakKeystreamTableFor(const uint32_t state[4])
{
    static std::mutex lock;
    static std::vector<std::shared_ptr<const PakKeystreamTable>> tables;
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& table : tables)
        if (table->StartsFrom(state))
            return table;
    if (tables.size() >= 4)
        tables.erase(tables.begin());
    tables.push_back(std::make_shared<PakKeystreamTable>(state));
    return tables.back();
}

} // namespace Brio

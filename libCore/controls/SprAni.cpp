#include "libCore/controls/SprAni.h"

#include "framework/app/StringUtils.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>
#include <cwctype>

namespace Brio {

namespace {

// Frame ranges longer than this are data errors; they are cut there.
constexpr int kMaxFrames = 4096;

std::vector<std::wstring> Pieces(const std::wstring& text)
{
    std::vector<std::wstring> pieces;
    std::wstring current;
    for (wchar_t c : text) {
        if (c == L' ' || c == L',' || c == L'\t' || c == L'\r' || c == L'\n') {
            if (!current.empty())
                pieces.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        pieces.push_back(current);
    return pieces;
}

bool ParseIntPiece(const std::wstring& piece, long long& out)
{
    if (piece.empty())
        return false;
    wchar_t* end = nullptr;
    out = std::wcstoll(piece.c_str(), &end, 10);
    return end != piece.c_str();
}

} // namespace

int ParseLoopType(const std::wstring& text)
{
    const std::wstring upper = WStringToUpper(text);
    if (upper == L"ONCE")
        return 1;
    if (upper == L"PINGPONG")
        return 2;
    if (upper == L"LOOP")
        return 3;
    return 0;
}

bool ParseFlip(const std::wstring& text, FlipPair& out)
{
    const auto pieces = Pieces(text);
    if (pieces.empty())
        return false;
    out.first = WStringToUpper(pieces[0]) == L"TRUE";
    out.second = pieces.size() > 1 && WStringToUpper(pieces[1]) == L"TRUE";
    return true;
}

void SprAni::Compute(int numCels, int beginDelay, int endDelay, const FlipPair& defaultFlip)
{
    mNumCels = std::max(numCels, 1);
    mFrameDelay = std::max(mFrameDelay, 1);
    if (mAnimType == AnimType_PingPong && mNumCels >= 2) {
        if (mFrameMap.empty()) {
            for (int i = 0; i < mNumCels; ++i)
                mFrameMap.push_back(i);
            mFlips.assign(mFrameMap.size(), defaultFlip);
        }
        const int n = static_cast<int>(mFrameMap.size());
        mFlips.resize(mFrameMap.size(), defaultFlip);
        // Forth and back without repeating the ends; the delay table must stay as
        // long as the sequence so no step reads past it.
        const bool hasDelays = !mPerFrameDelay.empty();
        if (hasDelays)
            mPerFrameDelay.resize(static_cast<size_t>(n), mFrameDelay);
        for (int i = n - 2; i >= 1; --i) {
            mFrameMap.push_back(mFrameMap[static_cast<size_t>(i)]);
            mFlips.push_back(mFlips[static_cast<size_t>(i)]);
            if (hasDelays)
                mPerFrameDelay.push_back(mPerFrameDelay[static_cast<size_t>(i)]);
        }
    }
    if (!mFrameMap.empty())
        mNumCels = static_cast<int>(mFrameMap.size());
    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(mNumCels - 1, endDelay);
    if (!mPerFrameDelay.empty()) {
        mPerFrameDelay.resize(static_cast<size_t>(mNumCels), 0);
        long long total = 0;
        for (int& d : mPerFrameDelay) {
            if (d < 1)
                d = mFrameDelay;
            total += d;
        }
        mTotalAnimTime = static_cast<int>(std::min<long long>(total, INT32_MAX));
    } else {
        mTotalAnimTime = static_cast<int>(std::min<long long>(static_cast<long long>(mFrameDelay) * mNumCels, INT32_MAX));
    }
}

FlipPair SprAni::GetFlip(int timeMs) const
{
    if (mFlips.empty() || mFrameMap.empty())
        return FlipPair(false, false);
    if (mAnimType == AnimType_Once && timeMs >= mTotalAnimTime)
        return mFlips.back();
    const int t = mTotalAnimTime > 0 ? std::max(timeMs, 0) % mTotalAnimTime : 0;
    int step = mPerFrameDelay.empty() ? (t / std::max(mFrameDelay, 1)) % std::max(mNumCels, 1) : GetPerFrameCel(t);
    step = std::clamp(step, 0, static_cast<int>(mFlips.size()) - 1);
    return mFlips[static_cast<size_t>(step)];
}

bool ReadFlipAttribute(const TiXmlElement* element, const wchar_t* name, FlipPair& out)
{
    std::wstring text;
    return element && ReadXmlWString(element, name, text) && ParseFlip(text, out);
}

bool ReadFlipText(const TiXmlElement* element, FlipPair& out)
{
    std::wstring text;
    return element && ReadXmlWStringText(element, text) && ParseFlip(text, out);
}

void ReadSpriteAnimation(const TiXmlElement* element, SprAni* animation)
{
    if (!element || !animation)
        return;
    int delay = animation->mFrameDelay;
    ReadXmlInt(element, L"delay", delay);
    animation->mFrameDelay = delay;
    int beginDelay = 0, endDelay = 0;
    ReadXmlInt(element, L"begin_delay", beginDelay);
    ReadXmlInt(element, L"end_delay", endDelay);
    FlipPair defaultFlip(false, false);
    std::wstring text;
    ReadFlipAttribute(element, L"flip", defaultFlip);
    if (ReadXmlWString(element, L"type", text))
        animation->mAnimType = ParseLoopType(text);
    bool anyFrame = false;
    for (const TiXmlElement* frame = element->FirstChildElement("Frame"); frame;
         frame = frame->NextSiblingElement("Frame")) {
        std::wstring frameText;
        if (!ReadXmlWStringText(frame, frameText) || frameText.empty())
            continue;
        const auto pieces = Pieces(frameText);
        long long first = 0, second = 0;
        if (pieces.empty() || !ParseIntPiece(pieces[0], first))
            continue;
        second = first;
        if (pieces.size() > 1)
            ParseIntPiece(pieces[1], second);
        int frameDelay = delay;
        ReadXmlInt(frame, L"delay", frameDelay);
        FlipPair flip = defaultFlip;
        ReadFlipAttribute(frame, L"flip", flip);
        const long long step = second >= first ? 1 : -1;
        for (long long cel = first;; cel += step) {
            if (animation->mFrameMap.size() >= static_cast<size_t>(kMaxFrames))
                break;
            // Negative cel numbers are clamped at draw time; they are kept as 0 here.
            animation->mFrameMap.push_back(static_cast<int>(std::clamp<long long>(cel, 0, INT32_MAX)));
            animation->mPerFrameDelay.push_back(frameDelay);
            animation->mFlips.push_back(flip);
            anyFrame = true;
            if (cel == second)
                break;
        }
    }
    int numCels = 1;
    if (!anyFrame)
        ReadXmlInt(element, L"num_frame", numCels);
    else
        numCels = static_cast<int>(animation->mFrameMap.size());
    animation->Compute(std::min(numCels, kMaxFrames), beginDelay, endDelay, defaultFlip);
}

} // namespace Brio

#pragma once
// A money label that rises and sways from where it was placed, fading out over its
// lifetime, then takes itself out of the active scene. It draws only its text.

#include "game/objects/ImageObject.h"

#include <string>

namespace Brio {

class Font;

class FlyingMoneyX : public ImageObject
{
public:
    FlyingMoneyX();
    ~FlyingMoneyX() override = default;

    // The text colour; the object's own colour and alpha stay.
    void SetColor(const Color& color) override { mTextColor = color; }
    virtual void SetFont(Font* font) { mFont = font; }
    virtual void SetAmplitude(int pixels) { mAmplitude = pixels; }
    virtual void SetLifetime(float lifetime)
    {
        if (lifetime > 0.0f)
            mLifetime = lifetime;
    }
    virtual void Start();
    virtual void Stop() override;
    virtual void SetStopped(bool stopped) { mStopped = stopped; }
    virtual bool IsStopped() const { return mStopped; }
    virtual bool IsFinished() const { return mLabelFinished; }
    virtual void SetText(const std::wstring& text) { mText = text; }
    virtual void SetAngularSpeed(float speed) { mAngularSpeed = speed; }
    virtual void SetRiseSpeed(float speed) { mRiseSpeed = speed; }
    void Draw(Graphics* g) override;
    void Update() override;

    Font* mFont = nullptr; // not owned
    Color mTextColor{0, 0, 0, 255};
    int mAmplitude;
    float mLifetime = 20.0f;
    float mAge = 0.0f;
    bool mStopped = true;
    bool mLabelFinished = true;
    std::wstring mText;
    float mAngularSpeed = 0.785f;
    float mRiseSpeed = 6.0f;
    bool mRemoved = false;
};

} // namespace Brio

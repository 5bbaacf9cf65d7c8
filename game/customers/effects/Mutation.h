#pragma once
// The short animation drawn over a customer that has just turned into another kind:
// the rows of one image, one frame per row, over "animationTime" seconds.
// Depends on ImageObject (the target), Graphics and the image source.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/SharedImageMap.h"

#include <string>

class TiXmlDocument;

namespace Brio {

class Graphics;
class ImageObject;

class Mutation
{
public:
    static const wchar_t* const kDefaultFile; // "Data/Resources/Customers/Mutation.xml"

    Mutation();
    Mutation(const Mutation& other);
    Mutation& operator=(const Mutation&) = delete;
    virtual ~Mutation();

    virtual void Assign(const Mutation& other);
    // False, with a message naming the file, when it cannot be read or has no
    // "Mutation" element.
    virtual bool Load(const std::wstring& file = kDefaultFile);
    // The same for a document already parsed; `file` names it in messages.
    bool ReadDocument(const TiXmlDocument& document, const std::wstring& file);
    virtual void SetTarget(ImageObject* target);
    virtual void Update();
    virtual void Draw(Graphics* g);
    virtual void LoadImage();
    virtual void Finish() { mFinished = true; }
    virtual void Start();
    virtual bool IsFinished() const { return mFinished; }

    int GetFrame() const { return mFrame; }
    int GetFrameCount() const { return mFrameCount; }
    const Timeline& GetAnimation() const { return mAnimation; }
    // The frame a draw at the present value shows; frameCount at the very end.
    int CurrentFrame() const;

private:
    IntPoint mOffset;
    ImageObject* mTarget = nullptr; // not owned
    Timeline mAnimation;
    int mFrameCount = 0;
    int mFrame = 0;
    std::wstring mImageID;
    SharedImageRef mImage;
    bool mFinished = false;
};

} // namespace Brio

#pragma once
// The drawing context every draw operation receives. It is bound to one destination
// image, holds the drawing state (translation, clip rectangle, colour, draw mode,
// font, switches), turns each request into destination coordinates, clips it and
// hands it to the destination image. It also lays out text: single lines with inline
// "^RRGGBB" colour codes and justification, and word-wrapped blocks.

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/Rect.h"

namespace Brio {

class Font;

class GraphicsState
{
public:
    void CopyStateFrom(const GraphicsState& other) { *this = other; }

    Image* mDestImage = nullptr; // not owned
    float mTransX = 0.0f;
    float mTransY = 0.0f;
    Rect mClipRect;
    Color mColor{0, 0, 0, 255};
    Font* mFont = nullptr; // not owned
    int mDrawMode = 0;     // 0 normal (alpha blend), 1 additive
    bool mColorizeImages = false;
    bool mFastStretch = false;
    bool mWriteColoredString = true; // text interprets "^" colour codes
    bool mLinearBlend = false;
};

class Graphics : public GraphicsState
{
public:
    enum DrawMode { DRAWMODE_NORMAL = 0, DRAWMODE_ADDITIVE = 1 };
    enum Justification { JUSTIFY_CENTER = 0, JUSTIFY_RIGHT = 1, JUSTIFY_LEFT = -1 };

    // A null destination draws into the shared empty image: nothing is drawn, text
    // still measures.
    explicit Graphics(Image* destImage = nullptr);
    Graphics(const Graphics& other); // copies the drawing state, not the saved states
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    std::unique_ptr<Graphics> Create() const;
    static Image* SharedEmptyImage();

    void PushState();
    void PopState();

    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetDrawMode(int mode) { mDrawMode = mode; }
    int GetDrawMode() const { return mDrawMode; }
    void SetColorizeImages(bool on) { mColorizeImages = on; }
    bool GetColorizeImages() const { return mColorizeImages; }
    void SetFastStretch(bool on) { mFastStretch = on; }
    void SetLinearBlend(bool on) { mLinearBlend = on; }

    void Translate(int dx, int dy);
    void TranslateF(float dx, float dy);
    void ClipRect(int x, int y, int width, int height);
    void ClipRect(const Rect& rect) { ClipRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void ClearClipRect();

    // Rectangles and lines.
    void FillRect(int x, int y, int width, int height);
    void FillRect(const Rect& rect) { FillRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void ClearRect(int x, int y, int width, int height);
    void ClearRect(const Rect& rect) { ClearRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void DrawRect(int x, int y, int width, int height); // covers (width + 1) by (height + 1)
    void DrawRect(const Rect& rect) { DrawRect(rect.mX, rect.mY, rect.mWidth, rect.mHeight); }
    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawLineAA(int x1, int y1, int x2, int y2);
    // Clips a segment in destination coordinates to the clip rectangle, whose right
    // and bottom edges are inclusive; false when nothing is left.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;

    // Images. Each passes the draw mode, and the current colour when colorizing,
    // else opaque white. A source rectangle that is not inside its image draws nothing.
    void DrawImage(Image* image, int x, int y) { DrawImageAt(image, x, y); }
    void DrawImageAt(Image* image, int x, int y);
    void DrawImageSrcRect(Image* image, int x, int y, const Rect& srcRect);
    void DrawImageF(Image* image, float x, float y, const Rect& srcRect);
    void DrawImageMirror(Image* image, int x, int y, const Rect& srcRect, bool mirror = true);
    void DrawImageStretched(Image* image, int x, int y, int width, int height);
    void DrawImageRect(Image* image, const Rect& destRect, const Rect& srcRect);
    void DrawImageMirrorRect(Image* image, const Rect& destRect, const Rect& srcRect, bool mirror = true);
    void DrawImageRotatedCenterF(Image* image, float x, float y, double angle, float centerX, float centerY,
        const Rect* srcRect = nullptr);
    void DrawImageRotated(Image* image, int x, int y, double angle, const Rect* srcRect = nullptr);
    void DrawImageRotatedF(Image* image, float x, float y, double angle, const Rect* srcRect = nullptr);
    void DrawImageRotatedCenter(Image* image, int x, int y, double angle, int centerX, int centerY,
        const Rect* srcRect = nullptr);
    void DrawImageMatrix(Image* image, const Matrix3& matrix, const Rect& srcRect, float x, float y);
    void DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int numTriangles);
    void DrawImageCel(Image* image, int x, int y, int cel);
    void DrawImageCelRowCol(Image* image, int x, int y, int column, int row);
    void DrawImageCelRect(Image* image, const Rect& destRect, int column, int row);
    void DrawImageCelNRect(Image* image, const Rect& destRect, int cel);
    void DrawImageBox(const Rect& srcRect, const Rect& destRect, Image* image);
    void DrawImageBoxWhole(const Rect& destRect, Image* image);
    void DrawImageTransformCore(Image* image, Transform2D& transform, const Rect& srcRect, float x, float y,
        bool subPixel);
    void DrawImageTransformF(Image* image, Transform2D& transform, const Rect& srcRect, float x, float y);
    void DrawImageTransform(Image* image, Transform2D& transform, const Rect& srcRect, float x, float y);
    void DrawImageTransformWhole(Image* image, Transform2D& transform, float x, float y);

    // Text. Without a font nothing is drawn and every width and height is 0.
    void DrawString(const std::wstring& text, int x, int y);
    int StringWidth(const std::wstring& text);
    // One line from offset (length characters, or to the end when negative) at the
    // baseline y; returns its width. oldColour -1 means the current colour.
    int WriteString(const std::wstring& text, int x, int y, int width = -1, int justification = -1,
        bool draw = true, int offset = 0, int length = -1, int oldColour = -1);
    // A block wrapped at spaces inside rect.mWidth; returns its height.
    int WriteWordWrapped(const Rect& rect, const std::wstring& text, int lineSpacing = -1, int justification = -1,
        int* maxWidth = nullptr, int maxChars = -1, int* lastWidth = nullptr, bool draw = true);
    int WriteWordWrappedAt(const std::wstring& text, int x, int y, int width, int lineSpacing = -1,
        int justification = -1, int* maxWidth = nullptr);

private:
    int DestX(int x) const;
    int DestY(int y) const;
    const Color& ImageColor() const;
    void ClippedBlt(Image* image, int x, int y, const Rect& srcRect, bool mirror);

    std::vector<GraphicsState> mStateStack;
};

} // namespace Brio

// Capturing and replaying mesh grids, and the one-off computation of the twist,
// page-flip and page-skew animations.
#include "libCore/scenes/MeshFrame.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/graphics/display/DDImage.h"
#include "framework/graphics/display/DDInterface.h"

#include <cmath>

namespace Brio {

MeshFrame MeshFrame::Capture(const DistortionMesh& mesh)
{
    MeshFrame frame;
    frame.mColumns = mesh.GetColumns();
    frame.mRows = mesh.GetRows();
    const MeshPoint* points = mesh.GetPoints();
    frame.mPoints.assign(points, points + static_cast<size_t>(frame.mColumns) * static_cast<size_t>(frame.mRows));
    return frame;
}

bool MeshFrame::ApplyTo(DistortionMesh& mesh) const
{
    if (mesh.GetColumns() != mColumns || mesh.GetRows() != mRows)
        return false;
    size_t k = 0;
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c, ++k) {
            mesh.SetPoint(c, r, mPoints[k].x, mPoints[k].y, 1);
            mesh.SetPointColor(c, r, mPoints[k].color);
        }
    return true;
}

MeshFrameList& TwistFrames()
{
    static MeshFrameList frames;
    return frames;
}

MeshFrameList& PageFlipFrames()
{
    static MeshFrameList frames;
    return frames;
}

MeshFrameList& PageSkewFrames()
{
    static MeshFrameList frames;
    return frames;
}

namespace {

std::unique_ptr<DistortionMesh> ScreenMesh(int width, int height, Image* screen)
{
    auto mesh = std::make_unique<DistortionMesh>(kWarpColumns, kWarpRows);
    if (screen)
        mesh->SetImage(screen, Rect(0, 0, screen->GetWidth(), screen->GetHeight()));
    mesh->SetSize(static_cast<float>(width), static_cast<float>(height));
    mesh->SetColor(0xFFFFFFFFu);
    return mesh;
}

struct PageRule
{
    const wchar_t* name;
    double angle;       // the turn of column 0 per pass; column i turns angle / (1 + i / 16)
    bool pivotAtRight;  // the pivot is the grid's right edge, else a point right of each point
    float boxRight, boxBottom;
};

// Turns every point about its pivot, pass by pass, never moving one leftwards, and
// stores the grid after each pass until no point is left inside the test box.
void PrecomputePage(MeshFrameList& frames, const PageRule& rule, int width, int height, Image* screen)
{
    frames.clear();
    auto mesh = ScreenMesh(width, height, screen);
    const float cw = static_cast<float>(width) / static_cast<float>(kWarpColumns - 1);
    const float ch = static_cast<float>(height) / static_cast<float>(kWarpRows - 1);
    const float right = static_cast<float>(kWarpColumns - 1) * cw;
    std::vector<float> px(static_cast<size_t>(kWarpColumns * kWarpRows)), py(px.size());
    for (int j = 0; j < kWarpRows; ++j)
        for (int i = 0; i < kWarpColumns; ++i) {
            px[static_cast<size_t>(j * kWarpColumns + i)] = static_cast<float>(i) * cw;
            py[static_cast<size_t>(j * kWarpColumns + i)] = static_cast<float>(j) * ch;
        }
    for (int pass = 0;; ++pass) {
        if (pass == kMaxPagePasses) {
            OutputDebugStrF(L"%s frames: stopped after %d passes with points still in the box\n", rule.name,
                kMaxPagePasses);
            break;
        }
        bool inside = false;
        for (int j = 0; j < kWarpRows; ++j)
            for (int i = 0; i < kWarpColumns; ++i) {
                const size_t k = static_cast<size_t>(j * kWarpColumns + i);
                const double theta = rule.angle / (1.0 + i * 0.0625);
                const float pivotX =
                    rule.pivotAtRight ? right : px[k] + static_cast<float>(8 * j + i + 1);
                const float pivotY = static_cast<float>(j) * ch;
                const double dx = px[k] - pivotX, dy = py[k] - pivotY;
                const float nx = static_cast<float>(pivotX + dx * std::cos(theta) - dy * std::sin(theta));
                const float ny = static_cast<float>(pivotY + dx * std::sin(theta) + dy * std::cos(theta));
                if (!(nx < px[k])) {
                    px[k] = nx;
                    py[k] = ny;
                }
                mesh->SetPoint(i, j, px[k], py[k], 1);
                if (px[k] >= 1.0f && px[k] < rule.boxRight && py[k] >= 1.0f && py[k] < rule.boxBottom)
                    inside = true;
            }
        frames.push_back(MeshFrame::Capture(*mesh));
        if (!inside)
            break;
    }
}

} // namespace

void SetTwistGrid(DistortionMesh& mesh, double angle, int width, int height)
{
    const float sx = static_cast<float>(width) / 59.0f;
    const float sy = static_cast<float>(height) / 44.0f;
    const double c = std::cos(2.0 * angle);
    const int columns = mesh.GetColumns(), rows = mesh.GetRows();
    const double midColumn = columns / 2.0, midRow = rows / 2.0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const double d = std::sqrt((j - midRow) * (j - midRow) + (i - midColumn) * (i - midColumn));
            const double a = d * c;
            const double x0 = i * sx - width / 2.0;
            const double y0 = j * sy - height / 2.0;
            mesh.SetPoint(i, j, static_cast<float>(x0 * std::cos(a) + y0 * std::sin(a)),
                static_cast<float>(y0 * std::cos(a) - x0 * std::sin(a)), 2);
        }
}

void PrecomputeTwistFrames(int width, int height, Image* screen)
{
    MeshFrameList& frames = TwistFrames();
    frames.clear();
    auto mesh = ScreenMesh(width, height, screen);
    frames.push_back(MeshFrame::Capture(*mesh));
    double t = 0.8;
    int w = width, h = height;
    while (w >= 8 && h >= 8) {
        SetTwistGrid(*mesh, t, w, h);
        frames.push_back(MeshFrame::Capture(*mesh));
        // Slowly while the picture is large, faster once it has shrunk to a third.
        t += w > width / 3 && h > height / 3 ? 0.002 : 0.006;
        h -= 9;
        w -= 12;
    }
}

void PrecomputePageFlipFrames(int width, int height, Image* screen)
{
    PrecomputePage(PageFlipFrames(), PageRule{L"page flip", 0.07, true, 799.0f, 599.0f}, width, height, screen);
}

void PrecomputePageSkewFrames(int width, int height, Image* screen)
{
    PrecomputePage(PageSkewFrames(), PageRule{L"page skew", 0.05, false, 1023.0f, 767.0f}, width, height, screen);
}

void PrecomputeTransitionFrames(BrioAppBase* app)
{
    if (!app) {
        OutputDebugStrF(L"transition frames: no application, nothing computed\n");
        return;
    }
    Image* screen = app->mDDInterface ? app->mDDInterface->GetScreenImage() : nullptr;
    PrecomputeTwistFrames(app->mWidth, app->mHeight, screen);
    PrecomputePageFlipFrames(app->mWidth, app->mHeight, screen);
    PrecomputePageSkewFrames(app->mWidth, app->mHeight, screen);
}

} // namespace Brio

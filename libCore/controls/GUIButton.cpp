#include "libCore/controls/GUIButton.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/fonts/SysFont.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/TextManager.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/SparkleSource.h"

#include <algorithm>
#include <cstdio>

namespace Brio {

TextParser& TextParser::Get()
{
    static TextParser instance;
    return instance;
}

GUIButton::GUIButton(int id, ButtonListener* listener)
    : ButtonWidget(id, listener)
{
}

GUIButton::~GUIButton() = default;

void GUIButton::SetTextById(const std::wstring& id)
{
    mCaptionText = TextManager::Get().GetText(id);
    mCaptionChanged = true;
}

void GUIButton::SetDownTickDelay(int updates) { mRepeatCounter.SetLimit(static_cast<uint32_t>(std::max(updates, 0))); }
void GUIButton::SetDownTime(int updates) { mDownCoolDown.ResetWithLimit(static_cast<uint32_t>(std::max(updates, 0))); }
void GUIButton::SetUpTime(int updates) { mUpCoolDown.ResetWithLimit(static_cast<uint32_t>(std::max(updates, 0))); }

void GUIButton::SetStateImage(int state, const std::wstring& imageId)
{
    Image* image = nullptr;
    if (gAppBase && gAppBase->mResourceManager)
        image = gAppBase->mResourceManager->GetImageRefW(imageId).get();
    const Rect rect = image ? Rect(0, 0, image->GetCelWidth(), image->GetCelHeight()) : Rect();
    if (state == 0 || state == 4) {
        mButtonImage = image;
        mNormalRect = rect;
    }
    if (state == 1 || state == 4) {
        mOverImage = image;
        mOverRect = rect;
    }
    if (state == 2 || state == 4) {
        mDownImage = image;
        mDownRect = rect;
    }
    if (state == 3 || state == 4) {
        mDisabledImage = image;
        mDisabledRect = rect;
    }
    mCaptionChanged = true;
}

void GUIButton::ShowWithEffect(int delay)
{
    if (mVisible)
        return;
    StartSparkleBurst();
    GetCommandListener().QueueCommands(L"play_sound(SOUND_PYRO_COMBI,iterate)");
    SetVisible(true);
    mEffectDelay.ResetWithLimit(static_cast<uint32_t>(std::max(delay, 0)));
    mEffectDelay.Restart();
    mEffectState = 1;
    mEffectTime = 0;
}

void GUIButton::HideWithEffect(int delay)
{
    if (!mVisible)
        return;
    mEffectDelay.ResetWithLimit(static_cast<uint32_t>(std::max(delay, 0)));
    mEffectDelay.Restart();
    mEffectState = 2;
    mEffectTime = 0;
}

void GUIButton::UpdateCaption()
{
    if (mCaptionChanged && !mCaptionText.empty()) {
        mLabel = TextParser::Get().Parse(mCaptionText);
        mCaptionChanged = false;
        mCaptionText.clear();
    }
}

void GUIButton::DrawEffect(Graphics* g)
{
    Image* image = mEffectState == 1 ? mShowImage : mHideImage;
    const SprAni* anim = (mEffectState == 1 ? mShowAnim : mHideAnim).get();
    if (!image)
        return;
    const int cels = std::max(1, image->GetCelColumns() * image->GetCelRows());
    const int cel = anim ? std::clamp(anim->GetCel(mEffectTime), 0, cels - 1) : 0;
    g->DrawImageCelNRect(image, Rect(0, 0, mWidth, mHeight), cel);
}

void GUIButton::DrawLabel(Graphics* g, int colorIndex, int x, int y)
{
    if (mLabel.empty() || !mFont)
        return;
    g->SetColor(GetColor(colorIndex));
    WriteString(g, mLabel, x, y);
}

void GUIButton::Draw(Graphics* g)
{
    if (mEffectState != 0) {
        if (mEffectDelay.IsFinished()) {
            DrawEffect(g);
            return;
        }
        if (mEffectState == 1)
            return;
    }
    UpdateCaption();
    if (mNoDraw)
        return;
    if (!mFont && !mLabel.empty())
        mFont = std::make_unique<SysFont>(SysFont::SystemFace(), 10);
    const bool down = IsButtonDown() != mInverted;
    const bool highlighted = mIsOver && mEffectState == 0;
    int x = 0, y = 0;
    if (mFont && !mLabel.empty())
        GetLabelPosition(x, y);
    if (!mLabel.empty())
        g->SetFont(mFont.get());
    const int normalColor = mDisabled ? 3 : highlighted ? 1 : 0;
    if (!mButtonImage && !mDownImage) {
        if (!mFrameNoDraw)
            DrawBevel(g, down);
        if (down)
            DrawLabel(g, 2, x + 1, y + 2);
        else
            DrawLabel(g, normalColor, x, y);
        DrawUnderline(g, mLabel, mFont.get(), x, y);
    } else {
        if (down) {
            DrawDownImage(g);
            DrawLabel(g, 2, x, y + 2);
        } else {
            DrawUpImage(g, highlighted || mIsDown);
            DrawLabel(g, normalColor, x, y);
        }
        DrawUnderline(g, mLabel, mFont.get(), x, y);
    }
    DrawParticles();
}

void GUIButton::DrawButtonImage(Graphics* g, Image* image, const Rect& srcRect, int x, int y)
{
    if (!image) {
        ButtonWidget::DrawButtonImage(g, image, srcRect, x, y);
        return;
    }
    if (mRenderMode == 1)
        g->DrawImageStretched(image, x, y, mWidth, mHeight);
    else if (mRenderMode == 0) {
        if (srcRect.mWidth != 0)
            g->DrawImageSrcRect(image, x, y, srcRect);
        else
            g->DrawImageAt(image, x, y);
    } else {
        g->DrawImageBox(srcRect, Rect(x, y, mWidth, mHeight), image);
    }
}

void GUIButton::DrawUnderline(Graphics* g, const std::wstring& text, Font* font, int x, int y)
{
    if (!mUnderline || !font)
        return;
    g->FillRect(x + font->GetHeight() + 2, y, font->StringWidth(text), mUnderlineThickness);
}

void GUIButton::DrawParticles()
{
    if (mParticleSystems.empty() || !mWidgetManager || !mWidgetManager->mImage)
        return;
    Graphics g(mWidgetManager->mImage);
    DrawParticles(&g);
}

void GUIButton::DrawParticles(Graphics* g)
{
    SparkleSource* source = SparkleSource::Installed();
    if (!source)
        return;
    for (auto& system : mParticleSystems)
        source->Render(*system, g);
}

void GUIButton::UpdateParticles()
{
    SparkleSource* source = SparkleSource::Installed();
    if (!source)
        return;
    for (auto it = mParticleSystems.begin(); it != mParticleSystems.end(); ++it) {
        source->UpdateFixed(**it, 0.01f);
        if (source->GetAge(**it) == -2.0f && source->GetLiveCount(**it) == 0) {
            mParticleSystems.erase(it);
            return;
        }
    }
}

void GUIButton::StartSparkleBurst()
{
    SparkleSource* source = SparkleSource::Installed();
    Zel::zelParticleSystem* templ = source ? source->GetParticleTemplate(22) : nullptr;
    if (!templ)
        return;
    std::vector<IntPoint> cells;
    for (int i = 0; i < 10; ++i)
        cells.emplace_back((i % 5) * mWidth / 5, (i / 5) * mHeight / 2);
    const int count = RandomIntBetween(6, 8);
    float delay = 0.0f;
    for (int n = 0; n < count && !cells.empty(); ++n) {
        const int pick = RandomIntBetween(0, static_cast<int>(cells.size()) - 1);
        const IntPoint cell = cells[static_cast<size_t>(pick)];
        const int px = mX + cell.mX + RandomIntBetween(0, mWidth / 5);
        const int py = mY + cell.mY + RandomIntBetween(0, mHeight / 2);
        std::shared_ptr<Zel::zelParticleSystem> system = source->CopyConstruct(templ);
        if (system) {
            source->SetStartDelay(*system, delay);
            source->FireAt(*system, static_cast<float>(px), static_cast<float>(py));
            source->SetFPS(*system, 30.0f);
            mParticleSystems.push_back(system);
        }
        cells.erase(cells.begin() + pick);
        delay += RandomFloatBetween(0.01f, 0.05f);
    }
    wchar_t command[160];
    std::swprintf(command, 160, L"screen_particles(8,4, 4,8, 0.01, 0.05, 22, %d, %d, %d, %d )", mX, mY, mWidth, mHeight);
    GetCommandListener().QueueCommands(command);
}

void GUIButton::Update()
{
    ButtonWidget::Update();
    UpdateParticles();
    if (mEffectState != 0) {
        mEffectDelay.Tick();
        if (mEffectDelay.IsFinished()) {
            ++mEffectTime;
            const SprAni* anim = (mEffectState == 1 ? mShowAnim : mHideAnim).get();
            // Without an animation the effect ends with its delay.
            if (!anim || mEffectTime > anim->mTotalAnimTime) {
                if (mEffectState == 2)
                    SetVisible(false);
                mEffectState = 0;
            }
            MarkDirty();
        }
    }
    if (mEffectState == 0 && mIsDown && mIsOver && mRepeatCounter.HasLimit()) {
        mRepeatCounter.Tick();
        if (mRepeatCounter.IsFinished()) {
            if (mListener)
                mListener->ButtonDepress(mId);
            mRepeatCounter.Restart();
        }
    }
    for (UpdateCounter* coolDown : {&mDownCoolDown, &mUpCoolDown}) {
        if (!coolDown->IsFinished()) {
            coolDown->Tick();
            if (coolDown->IsFinished())
                coolDown->Reset();
        }
    }
}

void GUIButton::MouseEnter()
{
    if (!mEntered)
        ButtonWidget::MouseEnter();
    mEntered = true;
}

void GUIButton::MouseLeave()
{
    if (mEntered)
        ButtonWidget::MouseLeave();
    mEntered = false;
}

void GUIButton::MouseMove(int x, int y)
{
    if (mEffectState == 0)
        ButtonWidget::MouseMove(x, y);
}

void GUIButton::MouseDown(int /*x*/, int /*y*/, int /*button*/, int clickCount)
{
    if (mEffectState != 0)
        return;
    if (mDownCoolDown.IsFinished()) {
        if (mListener)
            mListener->ButtonPress(mId, clickCount);
        mDownCoolDown.Reset();
        mDownCoolDown.Restart();
    }
    MarkDirty();
    GetCommandListener().QueueCommands(L"finger_on_press");
    mRepeatCounter.Restart();
}

void GUIButton::MouseUp(int /*x*/, int /*y*/, int /*button*/, int /*clickCount*/)
{
    mReleaseDepressed = false;
    if (mEffectState != 0)
        return;
    if (mUpCoolDown.IsFinished() && mIsOver && mWidgetManager && mWidgetManager->mHasFocus) {
        mReleaseDepressed = true;
        if (mListener)
            mListener->ButtonDepress(mId);
        mUpCoolDown.Reset();
        mUpCoolDown.Restart();
    }
    MarkDirty();
    mRepeatCounter.Reset();
}

GUIBtnSelect::GUIBtnSelect(int id, ButtonListener* listener)
    : GUIButton(id, listener)
{
}

void GUIBtnSelect::Draw(Graphics* g)
{
    Image* image = mSelectImage ? mSelectImage : mDownImage;
    const Rect rect = mSelectImage ? mSelectRect : mDownRect;
    if (mSelected && !mDisabled && image) {
        UpdateCaption();
        DrawButtonImage(g, image, rect, 0, 0);
        if (!mLabel.empty() && mFont) {
            int x = 0, y = 0;
            GetLabelPosition(x, y);
            g->SetFont(mFont.get());
            DrawLabel(g, 4, x, y);
        }
        return;
    }
    GUIButton::Draw(g);
}

void GUIBtnSelect::MouseUp(int x, int y, int button, int clickCount)
{
    // Only a release that counts as a click flips the state, not one outside the
    // button, during an effect or in a cool-down.
    GUIButton::MouseUp(x, y, button, clickCount);
    if (mReleaseDepressed)
        mSelected = !mSelected;
}

} // namespace Brio

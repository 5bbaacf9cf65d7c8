// The order bubble: loading, hearts, the flash, the hover look and drawing.
#include "game/customers/Bubble.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/Customer.h"
#include "game/customers/effects/CustomerLocker.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/UniqueDataBlinker.h"
#include "game/food/Food.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <algorithm>
#include <atomic>
#include <tinyxml.h>

namespace Brio {

namespace {

// Places and sizes of a bubble's parts, a million either way at most, and a food's scale
// in it up to a hundred times; one past them is named and 0 (1 for a scale) stays.
constexpr int kPlace = 1000000;
constexpr float kScale = 100.0f;

int IntOr0(const TiXmlElement* element, const char* name, int low = -kPlace)
{
    int value = 0;
    if (element)
        ReadBoundedXmlNumber(element, name, value, low, kPlace);
    return value;
}

// A record stands while its picture is the one found (a picture found later, or
// another, gets a record of its own).
bool RecordStands(const std::shared_ptr<ImageObject::ImageConfig>& made, const SharedImageRef& image)
{
    return made && image && !made->mImage.owner_before(image) && !image.owner_before(made->mImage)
        && made->mFrames.size() == static_cast<size_t>(std::max(0, image->GetCelRows()));
}

} // namespace

uint64_t Bubble::NewLookStamp()
{
    // Templates may be read on a loading thread.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

Bubble::Bubble()
    : ImageObject(kDesignRect), mFlashTimer(std::make_unique<FlashTimer>(this)),
      mBlinker(std::make_unique<UniqueDataBlinker>(this))
{
    mAllowClick = true;
}

Bubble::Bubble(const CustomerPtr& customer) : Bubble() { SetCustomer(customer); }

Bubble::Bubble(const Bubble& other) : ImageObject(kDesignRect), mFlashTimer(std::make_unique<FlashTimer>(this))
{
    Assign(other);
}

Bubble::~Bubble() = default;

void Bubble::CopyLook(const Bubble& other)
{
    mServeBlocked = other.mServeBlocked;
    mFoodPositions = other.mFoodPositions;
    mFoodScales = other.mFoodScales;
    mMenuImage = other.mMenuImage;
    mQuestionImage = other.mQuestionImage;
    mMenuPosition = other.mMenuPosition;
    mQuestionPosition = other.mQuestionPosition;
    mHovered = other.mHovered;
    mNormalImageId = other.mNormalImageId;
    mHighlightImageId = other.mHighlightImageId;
    mRedImageId = other.mRedImageId;
    mMenuImageId = other.mMenuImageId;
    mQuestionImageId = other.mQuestionImageId;
    mLookImages = other.mLookImages;
    mLockerOpen = other.mLockerOpen;
    mBlinkColor = other.mBlinkColor;
    mReferenceHeart.Assign(other.mReferenceHeart);
    SetHearts(other.mHearts);
    mLookStamp = other.mLookStamp;
    if (!mFlashTimer->IsActive()) {
        mFlashTimer->Assign(*other.mFlashTimer);
        mFlashTimer->SetOwner(this);
    }
    if (other.mBlinker) {
        mBlinker = std::make_unique<UniqueDataBlinker>(*other.mBlinker);
        mBlinker->SetOwner(this);
    } else {
        mBlinker.reset();
    }
    AttachHearts();
}

void Bubble::Assign(const Bubble& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    SetCustomer(other.GetCustomer());
    mItems = other.mItems;
    CopyLook(other);
}

void Bubble::AssignAppearance(const Bubble& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    CopyLook(other);
}

void Bubble::SetCustomer(const CustomerPtr& customer)
{
    mCustomer = customer;
    mCustomerGroup.clear();
    // Bounded walk: a child chain is short, and a malformed one must not loop.
    CustomerPtr next = customer;
    for (int depth = 0; next && depth < 16; ++depth) {
        mCustomerGroup.push_back(next);
        next = next->GetChildCustomer();
    }
    RefreshHearts();
}

std::vector<Bubble::CustomerPtr> Bubble::GetCustomerGroup() const
{
    std::vector<CustomerPtr> group;
    for (const auto& weak : mCustomerGroup)
        if (auto customer = weak.lock())
            group.push_back(customer);
    return group;
}

void Bubble::RefreshItems()
{
    ClearItems();
    if (auto customer = GetCustomer()) {
        auto items = customer->GetCurrentItems();
        mItems.assign(items.begin(), items.end());
    }
}

bool Bubble::OfferFood(const FoodPtr&, bool& accepted)
{
    mServeBlocked = false;
    accepted = false;
    return false;
}

void Bubble::AddFoodPosition(const Rect& rect, float scale)
{
    MarkLookChanged();
    mFoodPositions.push_back(rect);
    mFoodScales.push_back(scale);
}

void Bubble::ClearFoodPositions()
{
    MarkLookChanged();
    mFoodPositions.clear();
    mFoodScales.clear();
}

bool Bubble::Load(const TiXmlElement* element)
{
    ClearAnimations();
    ClearFoodPositions();
    // New ids, new pictures: bubbles dressed with the old look keep theirs.
    mLookImages = std::make_shared<LookImages>();
    MarkLookChanged();
    if (!element)
        return true;
    if (const TiXmlElement* images = element->FirstChildElement("Images")) {
        for (const TiXmlElement* child = images->FirstChildElement(); child; child = child->NextSiblingElement()) {
            const std::string tag = child->Value();
            std::wstring* id = tag == "NormalImage" ? &mNormalImageId
                : tag == "NormalHL"                 ? &mHighlightImageId
                : tag == "NormalRed"                ? &mRedImageId
                : tag == "QuestionImage"            ? &mQuestionImageId
                : tag == "MenuImage"                ? &mMenuImageId
                                                    : nullptr;
            if (id)
                ReadXmlWString(child, L"imageID", *id);
        }
    }
    Heart reference;
    if (const TiXmlElement* etalon = element->FirstChildElement("EtalonHeart"))
        reference.Load(etalon);
    mReferenceHeart.Assign(reference);
    if (const TiXmlElement* positions = element->FirstChildElement("FoodPositions")) {
        for (const TiXmlElement* p = positions->FirstChildElement("FoodPosition"); p;
             p = p->NextSiblingElement("FoodPosition")) {
            float scale = 1.0f;
            ReadBoundedXmlNumber(p, "scale", scale, 0.0f, kScale);
            AddFoodPosition(Rect(IntOr0(p, "x"), IntOr0(p, "y"), IntOr0(p, "width", 0), IntOr0(p, "height", 0)), scale);
        }
    }
    const TiXmlElement* menu = element->FirstChildElement("MenuPosition");
    mMenuPosition = IntPoint(IntOr0(menu, "x"), IntOr0(menu, "y"));
    const TiXmlElement* question = element->FirstChildElement("QuestionPosition");
    mQuestionPosition = IntPoint(IntOr0(question, "x"), IntOr0(question, "y"));
    std::deque<HeartPtr> hearts;
    if (const TiXmlElement* list = element->FirstChildElement("Hearts")) {
        for (const TiXmlElement* h = list->FirstChildElement("Heart"); h; h = h->NextSiblingElement("Heart")) {
            auto heart = std::make_shared<Heart>();
            if (!heart->Load(h))
                break;
            heart->ApplyReference(mReferenceHeart);
            heart->LoadImages();
            hearts.push_back(heart);
        }
    }
    mHearts = std::move(hearts);
    AttachHearts();
    if (const TiXmlElement* blink = element->FirstChildElement("BlinkColor"))
        ReadXmlColor(blink, mBlinkColor, Color(255, 255, 255, 255));
    return true;
}

void Bubble::LoadImages()
{
    ClearAnimations();
    ImageSource& images = GetCustomerImages();
    LookImages& look = *mLookImages;
    if (look.source != &images) {
        look = LookImages();
        look.source = &images;
    }
    // A picture not found yet (not loaded, or missing) is looked for again next time.
    const auto find = [&](SharedImageRef& found, const std::wstring& id) -> const SharedImageRef& {
        if (!found)
            found = images.GetImageResource(id);
        return found;
    };
    const auto record = [](std::shared_ptr<ImageConfig>& made, const SharedImageRef& image) -> const std::shared_ptr<ImageConfig>& {
        if (!RecordStands(made, image))
            made = MakeAnimationById(image, 0, 0, 1.0f, true);
        return made;
    };
    AddAnimationMadeById(record(look.normalRecord, find(look.normal, mNormalImageId)));
    AddAnimationMadeById(record(look.highlightRecord, find(look.highlight, mHighlightImageId)));
    AddAnimationMadeById(record(look.redRecord, find(look.red, mRedImageId)));
    mMenuImage = find(look.menu, mMenuImageId);
    mQuestionImage = find(look.question, mQuestionImageId);
    SetAnimation(0);
}

bool Bubble::WearsLookOf(const Bubble& look) const
{
    if (this == &look || mLookStamp != look.mLookStamp || !mLookImages || mLookImages != look.mLookImages)
        return false;
    // Pictures of their own are copied by a dressing and drawn in place of the animations.
    for (const Bubble* b : {this, &look})
        if (b->mCanvasImage || b->mOverlayImage || b->mGlowImage || (b->mDrawFlags & DRAW_CANVAS))
            return false;
    // LoadImages would look again for a picture not found, or build a record anew.
    const LookImages& images = *mLookImages;
    if (images.source != &GetCustomerImages() || !images.menu || !images.question || mMenuImage != images.menu
        || mQuestionImage != images.question || mAnimations.size() != 3
        || mAnimations[0] != images.normalRecord || mAnimations[1] != images.highlightRecord
        || mAnimations[2] != images.redRecord || !RecordStands(images.normalRecord, images.normal)
        || !RecordStands(images.highlightRecord, images.highlight) || !RecordStands(images.redRecord, images.red))
        return false;
    // The hearts changed only with the look (SetHearts): SetHearts keeps them in place and
    // takes only their state, unless one is held elsewhere or lacks a picture it would
    // look for again.
    if (mHearts.size() != look.mHearts.size())
        return false;
    for (auto mine = mHearts.begin(), given = look.mHearts.begin(); mine != mHearts.end(); ++mine, ++given)
        if (!*mine || !*given || *mine == *given || mine->use_count() != 1 || !(*mine)->mNormalImage
            || !(*mine)->mAppearImage || !(*mine)->mDisappearImage)
            return false;
    return true;
}

void Bubble::ResetToLook(const Bubble& look)
{
    if (this == &look)
        return;
    // As ImageObject::operator= resets and takes it; the look's animations, which
    // LoadImages builds anew, stay (SelectWornLook shows them).
    Reset();
    mCel = 0;
    TakeSettingsOf(look);
    TakeStateOf(look);
    // What CopyLook takes besides the look itself, less the hearts' states and the flash,
    // which a redress keeps.
    mServeBlocked = look.mServeBlocked;
    mHovered = look.mHovered;
    mLockerOpen = look.mLockerOpen;
    mBlinkColor = look.mBlinkColor;
    if (!look.mBlinker) {
        mBlinker.reset();
    } else {
        // As a fresh copy of the look's: its timing and phase, no countdown.
        if (!mBlinker)
            mBlinker = std::make_unique<UniqueDataBlinker>();
        mBlinker->Assign(*look.mBlinker);
        mBlinker->ClearTimeline();
        mBlinker->SetOwner(this);
    }
}

void Bubble::SelectWornLook()
{
    // As ClearAnimations and the additions of LoadImages leave it, short of the list.
    mCurrentAnimation = 0;
    mCel = 0;
    mFrames.clear();
    mCurrentImage = nullptr;
    Rewind();
    SetAnimation(0);
    Rewind();
    mLayerOffset = GetImageHeight() / 2;
}

Rect Bubble::GetItemsBounds()
{
    return BoundsOfItems(mItems);
}

void Bubble::AttachHearts()
{
    for (auto& heart : mHearts)
        heart->SetOwner(this);
}

void Bubble::ApplyReferenceHeart()
{
    for (auto& heart : mHearts)
        heart->ApplyReference(mReferenceHeart);
}

void Bubble::SetHearts(const std::deque<HeartPtr>& hearts)
{
    MarkLookChanged();
    // Dressed again with a look of as many hearts, the bubble copies them into its own
    // heart objects, unless someone else holds one of those.
    bool inPlace = mHearts.size() == hearts.size();
    for (size_t i = 0; inPlace && i < hearts.size(); ++i)
        inPlace = hearts[i] && mHearts[i] && mHearts[i].use_count() == 1 && mHearts[i] != hearts[i];
    if (inPlace) {
        // A heart already wearing the look only takes the copied state: a bubble is
        // dressed again at every state change, nearly always with the look it has.
        for (size_t i = 0; i < hearts.size(); ++i) {
            Heart& mine = *mHearts[i];
            const Heart& given = *hearts[i];
            if (mine.WearsLookOf(given))
                mine.CopyState(given);
            else
                mine.AssignAsCopy(given);
        }
    } else {
        std::deque<HeartPtr> copies;
        for (const auto& heart : hearts)
            if (heart)
                copies.push_back(std::make_shared<Heart>(*heart));
        mHearts = std::move(copies);
    }
    ApplyReferenceHeart();
    AttachHearts();
}

void Bubble::CopyHeartStates(const std::deque<HeartPtr>& hearts)
{
    for (size_t i = 0; i < mHearts.size() && i < hearts.size(); ++i) {
        if (!hearts[i])
            continue;
        mHearts[i]->CopyState(*hearts[i]);
        mHearts[i]->SetOwner(this);
    }
}

std::vector<Bubble::HeartState> Bubble::GetHeartStates() const
{
    std::vector<HeartState> states;
    states.reserve(mHearts.size());
    for (const auto& heart : mHearts)
        states.push_back(heart ? HeartState{heart->GetState(), heart->GetTimer()} : HeartState{-1, 0.0f});
    return states;
}

void Bubble::CopyHeartStates(const std::vector<HeartState>& states)
{
    for (size_t i = 0; i < mHearts.size() && i < states.size(); ++i) {
        if (states[i].state < 0)
            continue;
        mHearts[i]->mState = states[i].state;
        mHearts[i]->mTimer = states[i].timer;
        mHearts[i]->SetOwner(this);
    }
}

void Bubble::RefreshHearts()
{
    auto customer = GetCustomer();
    if (!customer)
        return;
    const int n = std::max(0, customer->GetHearts());
    const int m = static_cast<int>(mHearts.size());
    for (int i = 0; i < m; ++i) {
        if (i < std::min(n, m))
            mHearts[static_cast<size_t>(i)]->Appear();
        else
            mHearts[static_cast<size_t>(i)]->Disappear();
    }
}

void Bubble::UpdateHearts()
{
    for (auto& heart : mHearts)
        heart->Update();
}

void Bubble::SetLocker(const std::shared_ptr<CustomerLocker>& locker)
{
    mLocker = locker;
    if (locker)
        locker->SetUseDoublePosition(mLockerOpen ? 0 : 1);
}

void Bubble::SetLockerOpen(bool open)
{
    mLockerOpen = open;
    if (const auto locker = mLocker.lock())
        locker->SetUseDoublePosition(open ? 0 : 1);
}

void Bubble::StartFlashing(bool repeat) { mFlashTimer->Start(repeat); }
void Bubble::StopFlashing() { mFlashTimer->Stop(); }
bool Bubble::IsFlashing() const { return mFlashTimer->IsActive(); }
bool Bubble::GetFlashRepeat() const { return mFlashTimer->GetRepeat(); }
void Bubble::SetFlashRepeat(bool repeat) { mFlashTimer->SetRepeat(repeat); }

void Bubble::SetFlashSettings(const FlashTimer& other)
{
    mFlashTimer->Assign(other);
    mFlashTimer->SetOwner(this);
}

void Bubble::ClearFoodHint()
{
    mFoodHint = false;
    mFoodHintImage = nullptr;
}

void Bubble::CheckFoodHint(const FoodPtr& food)
{
    ClearFoodHint();
    if (!food)
        return;
    for (const auto& item : mItems) {
        if (!item || !item->HasNext() || !item->GetNextLink()->Matches(food))
            continue;
        mFoodHint = true;
        mFoodHintImage = food->GetAnimationCount() > 7 ? food->GetAnimationImage(7) : food->GetCurrentImage();
    }
}

void Bubble::SetTimeline(Timeline* timeline)
{
    mTimeline = timeline;
    if (mBlinker)
        mBlinker->SetTimeline(timeline);
}

void Bubble::ClearTimeline()
{
    mTimeline = nullptr;
    if (mBlinker)
        mBlinker->ClearTimeline();
}

void Bubble::DrawMenuIcon(Graphics* g)
{
    if (mMenuImage && g)
        g->DrawImageAt(mMenuImage.get(), GetX() + mMenuPosition.mX, GetY() + mMenuPosition.mY);
}

void Bubble::DrawQuestion(Graphics* g)
{
    if (mQuestionImage && g)
        g->DrawImageAt(mQuestionImage.get(), GetX() + mQuestionPosition.mX, GetY() + mQuestionPosition.mY);
}

void Bubble::DrawHearts(Graphics* g)
{
    for (auto& heart : mHearts)
        heart->Draw(g);
}

void Bubble::DrawDelirium(Graphics* g)
{
    auto customer = GetCustomer();
    if (customer && (customer->IsJackDelirium() || customer->IsDudeDelirium()))
        customer->DrawDelirium(g);
}

void Bubble::Draw(Graphics* g)
{
    auto customer = GetCustomer();
    if (!customer || customer->IsOrderComplete() || customer->IsPartAdvanced())
        return;
    const int s = customer->GetState(), b = customer->GetBaseState();
    if (!GetCurrentImage())
        SetAnimation(0);
    if (s == 6 || s == 7 || s == 10)
        return;
    ImageObject::Draw(g);
    if (!customer->HasMenu())
        DrawMenuIcon(g);
    else if (s == 3 || b == 3)
        DrawQuestion(g);
    else if (customer->IsJackDelirium() || customer->IsDudeDelirium())
        DrawDelirium(g);
    else
        DrawOrder(g);
    DrawHearts(g);
    if (const auto locker = mLocker.lock())
        locker->Draw(g, GetIntX(), GetIntY());
}

void Bubble::Update()
{
    ImageObject::Update();
    UpdateHearts();
    mFlashTimer->Update();
    if (const auto locker = mLocker.lock())
        locker->Update();
    if (mBlinker)
        mBlinker->Update();
}

bool Bubble::HitTestIfOverAllowed(int x, int y)
{
    auto customer = GetCustomer();
    if (customer && customer->IsInactive())
        return false;
    return HoverAt(x, y, customer && customer->HitTest(x, y, 0, -1));
}

bool Bubble::HoverAt(int x, int y, bool overOwner)
{
    bool over = false;
    mHovered = overOwner;
    if (mAllowClick && HitTest(x, y, 0, -1)) {
        GetCommandListener().QueueCommandsNarrow("finger_on");
        over = true;
        mHovered = true;
    }
    const unsigned look = mHovered ? 1u : 0u;
    if (GetCurrentAnimation() != look && !IsFlashing())
        SetAnimation(look);
    return over;
}

bool Bubble::MouseDown(int x, int y, int, int)
{
    auto customer = GetCustomer();
    if ((customer && customer->IsInactive()) || !mAllowClick || !HitTest(x, y, 0, -1))
        return false;
    GetCommandListener().QueueCommandsNarrow("finger_on_press");
    if (customer)
        customer->Serve();
    return true;
}

namespace {

bool ReadBubbleRoot(const TiXmlDocument& document, const std::wstring& name, Bubble& bubble)
{
    const TiXmlElement* root = document.FirstChildElement("Bubble");
    if (!root) {
        OutputDebugStrF(L"%ls: no element Bubble\n", name.c_str());
        return false;
    }
    if (!bubble.Load(root)) {
        OutputDebugStrF(L"%ls: element Bubble refused\n", name.c_str());
        return false;
    }
    return true;
}

} // namespace

bool ReadBubbleFile(const std::wstring& path, Bubble& bubble)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document)) {
        OutputDebugStrF(L"%ls: bubble file cannot be read or parsed\n", path.c_str());
        return false;
    }
    return ReadBubbleRoot(document, path, bubble);
}

bool ReadBubbleText(const std::string& text, const std::wstring& name, Bubble& bubble)
{
    TiXmlDocument document;
    if (!ParseXmlDocumentBytes(text, document)) {
        OutputDebugStrF(L"%ls: bubble file is not XML\n", name.c_str());
        return false;
    }
    return ReadBubbleRoot(document, name, bubble);
}

} // namespace Brio

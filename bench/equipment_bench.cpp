// Kitchen stations: the 10 ms step of 20 placed ovens at work (a picture, a product
// tray that bakes over and over, a status bar running, a door closing and opening,
// two food trays, a top picture and a button each) over 10,000 ticks against the bare
// ImageObject::Update of as many objects; their software draw into a 1024 x 768 frame
// against the same blits made with bare Graphics calls; and reading 200 station templates
// against the raw TinyXML parse of the same file; and the sugar rush switched on for
// the 20 ovens (each renders a fresh copy off screen and traces its 32-ray outline)
// against the same rush with an outline picture cached per template.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/equipment/EquipmentFactory.h"
#include "game/equipment/EquipmentHost.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/parts/EqButton.h"
#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/CommandListener.h"
#include "game/equipment/parts/FoodTray.h"
#include "game/food/FoodHosts.h"
#include "game/food/FoodManager.h"
#include "framework/graphics/display/DDImage.h"
#include "particles/ParticleTemplateSource.h"
#include "particles/zelParticleSystem.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Brio;

constexpr int kStations = 20;
constexpr int kTicks = 10000;
constexpr int kTemplates = 200;

std::shared_ptr<MemoryImage> Picture(int w, int h, int rows, uint32_t colour)
{
    auto image = std::make_shared<MemoryImage>();
    std::vector<uint32_t> bits(static_cast<size_t>(w) * h * rows);
    for (int y = 0; y < h * rows; ++y)
        for (int x = 0; x < w; ++x) {
            const bool edge = x < 2 || y % h < 2 || x >= w - 2 || y % h >= h - 2;
            bits[static_cast<size_t>(y) * w + x] = edge ? 0xFF202020u : colour;
        }
    image->SetBits(bits.data(), w, h * rows, true);
    image->mNumRows = rows;
    return image;
}

class Images : public ImageSource
{
public:
    Images()
    {
        images[L"IMAGE_STATION"] = Picture(160, 96, 1, 0xFFB04030u);
        images[L"IMAGE_SIGN"] = Picture(80, 20, 1, 0xFFF0E0C0u);
        images[L"IMAGE_BUTTON"] = Picture(32, 32, 1, 0xFF4080E0u);
        images[L"IMAGE_DOUGH"] = Picture(40, 40, 1, 0xFFF0D090u);
        images[L"IMAGE_EQUIPMENT_MISTAKE"] = Picture(32, 32, 4, 0xC0E02020u);
        images[L"IMAGE_BAR"] = Picture(80, 12, 10, 0xFF40C040u);
        images[L"IMAGE_DOOR_OPEN"] = Picture(120, 8, 1, 0xC08090A0u);
        images[L"IMAGE_DOOR_HALF"] = Picture(120, 30, 1, 0xC08090A0u);
        images[L"IMAGE_DOOR_CLOSED"] = Picture(120, 60, 1, 0xC08090A0u);
    }
    SharedImageRef GetImageResource(const std::wstring& id) override
    {
        auto it = images.find(id);
        return it == images.end() ? nullptr : it->second;
    }
    std::map<std::wstring, SharedImageRef> images;
};

// A play screen with a customer manager and no customers: trays take food.
class EmptyShop : public EquipmentHost
{
public:
    EmptyShop() { SetEquipmentHost(this); }
    ~EmptyShop() override { SetEquipmentHost(nullptr); }
    bool HasCustomerManager() override { return true; }
    bool IsThirdPersonCustomerManager() override { return false; }
    EquipmentCustomerPtr GetCustomer(int) override { return nullptr; }
    bool HasCustomerAt(int) override { return false; }
    bool IsCustomerWaitingAt(int) override { return false; }
    bool OfferFood(std::shared_ptr<Food>&, int, bool& taken) override { return taken = false; }
    bool HasHeldIcon() override { return false; }
    void ClearHighlight() override {}
    void NotifyCustomers(const IntPoint&) override {}
    void NotifyTvStarted(int, int) override {}
    bool CheckTutorialEvent(const std::wstring&) override { return true; }
    bool HasTutorial() override { return false; }
    void QueueAddObject(const std::shared_ptr<ImageObject>&, int) override {}
    void QueueRemoveObject(ImageObject*) override {}
    bool HasDailySpecial() override { return false; }
    std::map<int, std::wstring> GetPossibleEquipment(int) override { return {}; }
    void SetPossibleEquipment(const std::map<int, std::wstring>&) override {}
    std::map<int, std::wstring> GetScreenEquipment(int) override { return {}; }
    void SetScreenEquipment(const std::map<int, std::wstring>&) override {}
    std::shared_ptr<Product> GetHeldItem() override { return nullptr; }
    std::shared_ptr<Product> TakeHeldItem() override { return nullptr; }
    bool OfferFoodToCustomers(std::shared_ptr<Food>&, int, bool& taken) override { return taken = false; }
    bool IsThirdPersonScreen() override { return false; }
    std::vector<WorkSpot> GetWorkSpots() override { return {}; }
    std::shared_ptr<const PhoneCallProperties> GetPhoneCallProperties(int) override { return nullptr; }
    std::shared_ptr<EquipmentPhoneBubble> CreatePhoneBubble(Phone&) override { return nullptr; }
};

std::string StationElement(const std::string& name)
{
    return "<" + name + " itCooker=\"false\"><Food foodType=\"Dough\"/>"
        "<FoodTrays><FoodTray id=\"0\" x=\"10\" y=\"30\" width=\"60\" height=\"50\"><AllowedFood><Dough/></AllowedFood>"
        "</FoodTray><FoodTray id=\"1\" x=\"90\" y=\"30\" width=\"60\" height=\"50\"/></FoodTrays>"
        "<Images><Image id=\"IMAGE_STATION\"/><ImageHL id=\"IMAGE_STATION\"/></Images>"
        "<TopImages><Image id=\"IMAGE_SIGN\" ox=\"40\" oy=\"-20\"/></TopImages>"
        "<EqButtons><EqButton id=\"1\" foodDefinition=\"Dough\" x=\"64\" y=\"-36\"><LeftClickCommand>get</LeftClickCommand>"
        "<Images><ButtonImage id=\"IMAGE_BUTTON\"/><HiliteImage id=\"IMAGE_BUTTON\"/></Images></EqButton></EqButtons>"
        "<ProductTrays><ProductTray id=\"0\" x=\"20\" y=\"20\" width=\"120\" height=\"60\"/></ProductTrays>"
        "<Statusbars><Statusbar imageID=\"IMAGE_BAR\" x=\"40\" y=\"-14\"/></Statusbars>"
        "<Door x=\"20\" y=\"20\"><Flame/><Images doorTime=\"0.3\"><IMAGE_DOOR_OPEN/><IMAGE_DOOR_HALF/>"
        "<IMAGE_DOOR_CLOSED/></Images><ImagesHold/></Door>"
        "</" + name + ">";
}

// Every station is an oven taking 1.5 s a cake.
std::string InfoElement(const std::string& name)
{
    return "<" + name + "><Group>oven</Group><TimeToWork>1.5</TimeToWork></" + name + ">";
}

// The tutorial events the ovens queue go nowhere.
class IgnoredCommands : public CommandHandler
{
public:
    IgnoredCommands() { GetCommandListener().RegisterCommand(L"tutorial_notify", this); }
    ~IgnoredCommands() override { GetCommandListener().UnregisterHandler(this); }
    void OnCommand(const std::wstring&, const std::wstring&) override {}
};

// Starts the next cake on an idle oven, as the heroine keeps it busy.
void KeepBaking(Equipment& station)
{
    if (!station.IsWorking())
        station.MakeProduct(L"Vanilla");
}

struct Kitchen
{
    Images images;
    EmptyShop shop;
    IgnoredCommands ignored;
    std::filesystem::path file = std::filesystem::temp_directory_path() /
        ("equipment_bench_" + std::to_string(getpid()) + ".xml");
    std::filesystem::path infos = std::filesystem::temp_directory_path() /
        ("equipment_bench_infos_" + std::to_string(getpid()) + ".xml");
    std::filesystem::path mistake = std::filesystem::temp_directory_path() /
        ("equipment_bench_mistake_" + std::to_string(getpid()) + ".xml");
    std::vector<EquipmentPtr> stations;
    std::vector<std::shared_ptr<ImageObject>> bare;
    MemoryImage target;

    Kitchen()
    {
        auto dough = std::make_shared<Food>(L"Dough");
        dough->SetMode(0);
        dough->AddAnimationById(images.images[L"IMAGE_DOUGH"], 0, 0, 1.0f, false);
        GetFoodManager()->AddFood(dough);
        EquipmentManager& manager = GetEquipmentManager();
        manager.SetImageSource(&images);
        std::ofstream(mistake) << "<Customers><Customer><Image><Sequence frames=\"0\"/></Image></Customer></Customers>";
        manager.SetMistakePath(mistake.wstring());
        std::string text = "<Equipment>";
        for (int i = 0; i < kTemplates; ++i)
            text += StationElement("Station" + std::to_string(i));
        text += "</Equipment>";
        std::ofstream(file) << text;
        std::string infoText = "<Equipment>";
        for (int i = 0; i < kTemplates; ++i)
            infoText += InfoElement("Station" + std::to_string(i));
        infoText += "</Equipment>";
        std::ofstream(infos) << infoText;
        manager.LoadInfos(infos.wstring());
        manager.LoadTemplates(file.wstring(), true, false);
        target.Create(1024, 768);
        for (int i = 0; i < kStations; ++i) {
            EquipmentPtr station = manager.CreateEquipmentByName(L"station" + std::to_wstring(i));
            station->SetPosition(20 + (i % 5) * 200, 60 + (i / 5) * 180, true);
            manager.AddEquipment(station);
            FoodPtr food = CloneFood(dough);
            bool taken = false;
            station->PutFoodOnTray(food, taken, 0);
            KeepBaking(*station);
            stations.push_back(station);
        }
        // As many bare objects as the stations hold image objects: the picture, the
        // food, the top picture, the button, the bar and the door of each.
        for (const auto& station : stations) {
            auto add = [this](const std::shared_ptr<Image>& image, IntPoint at) {
                auto object = std::make_shared<ImageObject>();
                object->AddAnimationById(image, 0, 0, 1.0f, false);
                object->SetPosition(at.mX, at.mY, true);
                bare.push_back(object);
            };
            add(images.images[L"IMAGE_STATION"], station->GetPoint());
            add(images.images[L"IMAGE_DOUGH"], station->GetFoodTrayRef(0)->GetFood()->GetPoint());
            add(images.images[L"IMAGE_SIGN"], station->GetPoint() + IntPoint(40, -20));
            add(images.images[L"IMAGE_BUTTON"], station->GetButtons().front()->GetPoint());
            add(images.images[L"IMAGE_BAR"], station->GetPoint() + IntPoint(40, -14));
            add(images.images[L"IMAGE_DOOR_CLOSED"], station->GetPoint() + IntPoint(20, 20));
        }
    }
    ~Kitchen()
    {
        GetEquipmentManager().ReleaseAll();
        GetEquipmentManager().SetImageSource(nullptr);
        GetEquipmentManager().SetMistakePath(EquipmentManager::kMistakeFile);
        GetFoodManager()->ClearFoods();
        std::filesystem::remove(file);
        std::filesystem::remove(mistake);
        std::filesystem::remove(infos);
    }
};

Kitchen& TheKitchen()
{
    static Kitchen kitchen;
    return kitchen;
}

void BM_StationUpdate(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    for (auto _ : state)
        for (int tick = 0; tick < kTicks; ++tick) {
            for (const auto& station : k.stations) {
                station->Update();
                KeepBaking(*station);
            }
            GetCommandListener().Update();
        }
    state.SetItemsProcessed(state.iterations() * kTicks * kStations);
}
BENCHMARK(BM_StationUpdate)->Unit(benchmark::kMillisecond);

// The reference: the same number of stations' worth of bare objects.
void BM_BareUpdateSameCount(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    for (auto _ : state)
        for (int tick = 0; tick < kTicks; ++tick)
            for (int i = 0; i < kStations; ++i)
                k.bare[static_cast<size_t>(i)]->Update();
    state.SetItemsProcessed(state.iterations() * kTicks * kStations);
}
BENCHMARK(BM_BareUpdateSameCount)->Unit(benchmark::kMillisecond);

// The reference with as many bare objects as the stations hold.
void BM_BareUpdateAllObjects(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    for (auto _ : state)
        for (int tick = 0; tick < kTicks; ++tick)
            for (const auto& object : k.bare)
                object->Update();
    state.SetItemsProcessed(state.iterations() * kTicks * kStations);
}
BENCHMARK(BM_BareUpdateAllObjects)->Unit(benchmark::kMillisecond);

// A frame that keeps the list of the plain blits drawn into it (picture, place, part,
// colour and mode) and counts any other drawing, which the list would miss.
class RecordingImage : public MemoryImage
{
public:
    struct Blit
    {
        Image* image;
        int x, y;
        Rect src;
        Color color;
        int mode;
    };
    std::vector<Blit> blits;
    int others = 0;

    void Blt(Image* image, int x, int y, const Rect& src, const Color& color, int mode) override
    {
        blits.push_back({image, x, y, src, color, mode});
        MemoryImage::Blt(image, x, y, src, color, mode);
    }
    void BltMirror(Image* image, int x, int y, const Rect& src, const Color& color, int mode) override
    {
        ++others;
        MemoryImage::BltMirror(image, x, y, src, color, mode);
    }
    void BltF(Image* image, float x, float y, const Rect& src, const Rect& clip, const Color& color, int mode) override
    {
        ++others;
        MemoryImage::BltF(image, x, y, src, clip, color, mode);
    }
    void StretchBlt(Image* image, const Rect& dest, const Rect& src, const Rect& clip, const Color& color, int mode,
        bool fast) override
    {
        ++others;
        MemoryImage::StretchBlt(image, dest, src, clip, color, mode, fast);
    }
    void BltRotated(Image* image, float x, float y, const Rect& src, const Rect& clip, const Color& color, int mode,
        double angle, float cx, float cy) override
    {
        ++others;
        MemoryImage::BltRotated(image, x, y, src, clip, color, mode, angle, cx, cy);
    }
    void BltMatrix(Image* image, float x, float y, const Matrix3& matrix, const Rect& clip, const Color& color, int mode,
        const Rect& src, bool blend) override
    {
        ++others;
        MemoryImage::BltMatrix(image, x, y, matrix, clip, color, mode, src, blend);
    }
    void FillRect(const Rect& rect, const Color& color, int mode) override
    {
        ++others;
        MemoryImage::FillRect(rect, color, mode);
    }
};

// The stations' draw as it is now (the parts' frames follow their timers), recorded once.
std::unique_ptr<RecordingImage> RecordStationDraw(Kitchen& k)
{
    auto record = std::make_unique<RecordingImage>();
    record->Create(k.target.GetWidth(), k.target.GetHeight());
    Graphics g(record.get());
    for (const auto& station : k.stations)
        station->Draw(&g);
    return record;
}

// The blits and pixels a draw makes, so a run shows that both sides did the same.
void CountBlits(benchmark::State& state, const RecordingImage& record)
{
    double pixels = 0;
    for (const auto& blit : record.blits)
        pixels += double(blit.src.mWidth) * blit.src.mHeight;
    state.counters["blits"] = static_cast<double>(record.blits.size());
    state.counters["pixels"] = pixels;
}

void BM_StationDraw(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    Graphics g(&k.target);
    for (auto _ : state) {
        for (const auto& station : k.stations)
            station->Draw(&g);
        benchmark::DoNotOptimize(k.target.GetBits());
    }
    CountBlits(state, *RecordStationDraw(k));
}
BENCHMARK(BM_StationDraw);

// The reference: the very blits the stations make (each part's picture at its shown
// frame and cel, in their order), made with bare Graphics calls and no station, part
// or image object in between.
void BM_DrawImageAtSamePictures(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    const auto record = RecordStationDraw(k);
    if (record->others > 0) {
        state.SkipWithError("the stations drew other than plain blits, which the reference does not repeat");
        return;
    }
    Graphics g(&k.target);
    for (auto _ : state) {
        for (const auto& blit : record->blits) {
            const bool plain = blit.color == Color::White && blit.mode == Graphics::DRAWMODE_NORMAL;
            g.SetColorizeImages(!plain);
            g.SetColor(blit.color);
            g.SetDrawMode(blit.mode);
            g.DrawImageSrcRect(blit.image, blit.x, blit.y, blit.src);
        }
        benchmark::DoNotOptimize(k.target.GetBits());
    }
    CountBlits(state, *record);
}
BENCHMARK(BM_DrawImageAtSamePictures);

void BM_LoadTemplates(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    for (auto _ : state)
        benchmark::DoNotOptimize(GetEquipmentManager().LoadTemplates(k.file.wstring(), false, false));
    state.SetItemsProcessed(state.iterations() * kTemplates);
}
BENCHMARK(BM_LoadTemplates)->Unit(benchmark::kMillisecond);

void BM_TinyXmlParseSameFile(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    for (auto _ : state) {
        TiXmlDocument document;
        benchmark::DoNotOptimize(document.LoadFile(k.file.string().c_str()));
    }
    state.SetItemsProcessed(state.iterations() * kTemplates);
}
BENCHMARK(BM_TinyXmlParseSameFile)->Unit(benchmark::kMillisecond);

// Particle template 8, the rush effect, for the rush benchmarks only: the other
// benchmarks keep stations without one.
class RushParticles : public ParticleTemplateSource
{
public:
    RushParticles() { SetParticleTemplateSource(this); }
    ~RushParticles() override { SetParticleTemplateSource(nullptr); }
    Zel::zelParticleSystem* GetParticleTemplate(int n) override { return n == 8 ? &mTemplate : nullptr; }

private:
    Zel::zelParticleSystem mTemplate{ParticleParams(), nullptr};
};

void BM_RushOnRendersEachStation(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    RushParticles particles;
    EquipmentManager& manager = GetEquipmentManager();
    for (auto _ : state) {
        manager.SetRushMode(true);
        state.PauseTiming();
        manager.SetRushMode(false);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(k.stations.size()));
}
BENCHMARK(BM_RushOnRendersEachStation)->Unit(benchmark::kMillisecond);

// The reference: each template's picture rendered once (as RenderPicture does) and
// kept; switching the rush on only fits each station's effect to its template's
// picture and restarts it.
void BM_RushOnWithOutlineCachedPerTemplate(benchmark::State& state)
{
    Kitchen& k = TheKitchen();
    RushParticles particles;
    EquipmentManager& manager = GetEquipmentManager();
    std::map<std::wstring, std::shared_ptr<DDImage>> cache;
    for (const auto& station : k.stations) {
        station->TPSEquipment::CreateRushEffect();
        EquipmentPtr copy = manager.CreateEquipmentByName(station->GetTemplateName());
        copy->AttachButtons();
        copy->ReloadAnimationImages();
        copy->ReloadImages();
        copy->Update();
        copy->SetPosition(0, 0, false);
        copy->Update();
        auto picture = std::make_shared<DDImage>();
        picture->Create(station->GetImageWidth(), station->GetImageHeight());
        Graphics g(picture.get());
        g.ClearRect(0, 0, picture->GetWidth(), picture->GetHeight());
        copy->DrawForPicture(&g);
        picture->CommitBits();
        cache[station->GetTemplateName()] = picture;
    }
    for (auto _ : state) {
        for (const auto& station : k.stations) {
            const auto& effect = station->GetRushEffect();
            effect->FitToImageOutline(cache[station->GetTemplateName()].get(), station->GetX(), station->GetY(), 1.0f,
                1, true);
            effect->Restart(3);
        }
        state.PauseTiming();
        for (const auto& station : k.stations)
            station->GetRushEffect()->Stop(true);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(k.stations.size()));
}
BENCHMARK(BM_RushOnWithOutlineCachedPerTemplate)->Unit(benchmark::kMillisecond);

} // namespace

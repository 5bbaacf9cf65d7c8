// The commands that change what the player sees without touching the game: cursor
// shapes, text hints, the screen's named images, particles scattered over a grid and
// particles flying along wave paths (also the four waves along the screen's edges).
#include "game/screen/Screen.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageObjectTextBox.h"
#include "libCore/ImageUtils/PointPaths.h"
#include "libCore/ValueHelpers.h"
#include "particles/ParticleTemplateSource.h"
#include "particles/zelParticleManager.h"
#include "particles/zelParticleSystem.h"

#include <atomic>
#include <mutex>

namespace Brio {

namespace {

// The four wave paths along the screen's edges: written once by the loading thread,
// read by the screens' commands on the main thread once they are there.
struct EdgeEffects
{
    std::once_flag once;
    std::atomic<bool> ready{false};
    std::vector<std::vector<IntPoint>> edgeEffectPaths;
};

EdgeEffects& Edges()
{
    static EdgeEffects edges;
    return edges;
}

// A grid bigger than this many cells is refused: the cell list is built in full.
constexpr int64_t kMaxGridCells = 1 << 16;

} // namespace

Zel::zelParticleSystem* Screen::GetParticleTemplate(int number) { return FindParticleTemplate(number); }

void Screen::BuildEdgeEffectPaths()
{
    std::call_once(Edges().once, [] {
        const struct
        {
            int x, y, angle;
        } edges[] = {{0, 0, 0}, {1024, 768, 180}, {1024, 0, 90}, {0, 768, 270}};
        std::vector<std::vector<IntPoint>> paths;
        for (const auto& edge : edges) {
            std::vector<IntPoint> path{IntPoint(edge.x, edge.y)};
            AppendSineWavePointsEx(path, 1024, 30, true, edge.angle, 20, 3);
            paths.push_back(std::move(path));
        }
        Edges().edgeEffectPaths = std::move(paths);
        Edges().ready.store(true, std::memory_order_release);
    });
}

const std::vector<std::vector<IntPoint>>& Screen::GetEdgeEffectPaths()
{
    static const std::vector<std::vector<IntPoint>> none;
    return Edges().ready.load(std::memory_order_acquire) ? Edges().edgeEffectPaths : none;
}

void Screen::SpawnScreenParticles(const std::wstring& group, int effect, int x, int y, float delay)
{
    if (!particleManager)
        return;
    const Zel::zelParticleSystem* templ = GetParticleTemplate(effect);
    if (!templ)
        return;
    // The delay belongs to this spawn: it goes on a copy, the shared template keeps its own.
    Zel::zelParticleSystem delayed(*templ);
    delayed.SetStartDelay(delay);
    Zel::zelParticleHandle handle = particleManager->SpawnAt(&delayed, static_cast<float>(x), static_cast<float>(y));
    if (!handle.expired())
        particleEffects[group.empty() ? L"default" : group].push_back(handle);
}

void Screen::SpawnScreenParticlesOnPath(const std::wstring& group, int effect, const std::vector<IntPoint>& points,
    float speed)
{
    if (!particleManager)
        return;
    Zel::zelParticleHandle handle =
        particleManager->SpawnAtVariant(GetParticleTemplate(effect), points, false, false, speed, 0);
    if (!handle.expired())
        particleEffects[group.empty() ? L"default" : group].push_back(handle);
}

bool Screen::HandleScreenCommand(const std::wstring& lowerName, const std::wstring& argText)
{
    const CommandArgs args(lowerName, argText);
    const std::wstring& name = lowerName;

    // Cursor shapes.
    if (name == L"finger_on") {
        SetCursor(1);
        return true;
    }
    if (name == L"finger_off") {
        if (GetCursor() == 1)
            SetCursor(0);
        return true;
    }
    if (name == L"finger_on_press") {
        if (GetCursor() == 1)
            SetCursor(12);
        return true;
    }
    if (name == L"show_dragging") {
        SetCursor(2);
        return true;
    }
    if (name == L"show_pointer") {
        SetCursor(0);
        return true;
    }

    // Hints.
    if (name == L"show_hint" || name == L"hide_hint") {
        auto found = args.ArgCount() > 0 ? textHints.find(args.GetArg(0)) : textHints.end();
        if (found != textHints.end() && found->second) {
            if (name == L"show_hint") {
                found->second->FadeIn();
                found->second->RestartScheduledCommand();
            } else {
                found->second->FadeOut();
                found->second->StopScheduledCommand();
            }
        }
        return true;
    }
    if (name == L"hide_all_hints") {
        for (const auto& hint : textHints)
            if (hint.second)
                hint.second->FadeOut();
        return true;
    }

    // Images.
    if (name == L"animate_image" || name == L"show_image" || name == L"hide_image" || name == L"add_image_to_scene"
        || name == L"remove_image_from_scene") {
        if (args.ArgCount() == 0)
            return true;
        const std::wstring& id = args.GetArg(0);
        ObjectPtr object;
        if (name == L"animate_image") {
            auto found = sceneImages.find(id);
            if (found != sceneImages.end())
                object = found->second;
        } else {
            for (const auto* map : {&sceneImages, &backImages, &equipmentObjects, &interiorObjects}) {
                auto found = map->find(id);
                if (found != map->end()) {
                    object = found->second;
                    break;
                }
            }
        }
        if (!object)
            return true;
        if (name == L"animate_image") {
            object->Rewind();
            object->Play(false, 0);
        } else if (name == L"show_image") {
            object->FadeIn();
        } else if (name == L"hide_image") {
            object->FadeOut();
        } else if (name == L"add_image_to_scene") {
            object->FadeIn();
            object->Play(false, 0);
            sceneObjects.Add(object, object->mSceneLayer);
        } else {
            sceneObjects.Erase(object);
        }
        return true;
    }

    // Particles over a grid of cells, each cell used once, one after another.
    if (name == L"screen_particles") {
        if (args.ArgCount() < 7)
            return false;
        int areaX = 0, areaY = 0;
        int width = gBrioAppBase ? gBrioAppBase->mWidth : 1024, height = gBrioAppBase ? gBrioAppBase->mHeight : 768;
        if (args.ArgCount() >= 11) {
            areaX = args.GetArgInt(7);
            areaY = args.GetArgInt(8);
            width = args.GetArgInt(9);
            height = args.GetArgInt(10);
        }
        const int cols = args.GetArgInt(0), rows = args.GetArgInt(1);
        const int minCount = args.GetArgInt(2), maxCount = args.GetArgInt(3);
        const float minStep = args.GetArgFloat(4), maxStep = args.GetArgFloat(5);
        const int effect = args.GetArgInt(6);
        const int64_t cells = static_cast<int64_t>(cols) * rows;
        if (cells == 0)
            return true;
        if (cols < 0 || rows < 0 || cells > kMaxGridCells) {
            OutputDebugStrF(L"screen_particles: a grid of %d x %d cells is refused\n", cols, rows);
            return true;
        }
        std::vector<IntPoint> list;
        list.reserve(static_cast<size_t>(cells));
        for (int64_t i = 0; i < cells; ++i) {
            const int64_t column = i % cols, row = i / cols;
            list.emplace_back(static_cast<int>(column * width / cols), static_cast<int>(row * height / rows));
        }
        const int count = RandomIntBetween(minCount, maxCount);
        const int cellWidth = width / cols, cellHeight = height / rows;
        float delay = 0.0f;
        for (int n = 0; n < count && !list.empty(); ++n) {
            const int index = RandomIntBetween(0, static_cast<int>(list.size()) - 1);
            const int px = RandomIntBetween(0, cellWidth) + list[static_cast<size_t>(index)].mX + areaX;
            const int py = list[static_cast<size_t>(index)].mY + RandomIntBetween(0, cellHeight) + areaY;
            SpawnScreenParticles(L"screen_particles", effect, px, py, delay);
            list.erase(list.begin() + index);
            delay += RandomFloatBetween(minStep, maxStep);
        }
        return true;
    }

    // A particle effect flying along a sine wave (or a row of one-sided arcs).
    if (name == L"play_efx_on" || name == L"play_efx_half_sin") {
        if (args.ArgCount() < 5)
            return false;
        std::vector<IntPoint> points{IntPoint(args.GetArgInt(0), args.GetArgInt(1))};
        const int length = args.GetArgInt(2);
        if (length == 0)
            return false;
        const int amplitude = args.GetArgInt(3), effect = args.GetArgInt(4);
        const int angle = args.GetArgIntOr(6, 0);
        const float speed = args.GetArgFloatOr(7, 1.0f);
        const int waves = args.GetArgIntOr(8, 1), steps = args.GetArgIntOr(9, 2);
        if (name == L"play_efx_on") {
            const int amplitudeEnd = args.GetArgIntOr(5, 0);
            if (amplitude == 0 && amplitudeEnd == 0)
                return false;
            AppendSineWavePoints(points, length, amplitude, amplitudeEnd, angle, waves, steps);
        } else {
            AppendSineWavePointsEx(points, length, amplitude, args.GetArgBoolOr(5, false), angle, waves, steps);
        }
        SpawnScreenParticlesOnPath(L"screen_particles_sin", effect, points, speed);
        if (args.ArgCount() >= 11 && !args.GetArg(10).empty())
            GetCommandListener().QueueCommands(args.GetArg(10), nullptr);
        return true;
    }
    if (name == L"start_efx_half_sin") {
        if (GetEdgeEffectPaths().empty() || args.ArgCount() == 0)
            return false;
        const int effect = args.GetArgInt(0);
        for (const std::vector<IntPoint>& path : GetEdgeEffectPaths())
            if (!path.empty())
                SpawnScreenParticlesOnPath(L"screen_particles_sin", effect, path, 1.0f);
        return true;
    }
    return false;
}

} // namespace Brio

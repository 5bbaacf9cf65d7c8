#pragma once
// Plays a script (PlayScript.h) on the whole game in this process: the real GameApp
// with its real main loop, SDL's dummy drivers, the caller's private folders, a fixed
// random seed, and mouse and key input posted to the main window's message queue.
//
// Update numbers are the script's own: counting starts once the loading thread is done,
// and updates that pass while a screen loads on its thread are not counted, so a script
// sees the same game whatever the loaders' pace. In fast mode the loop runs on a clock
// that moves only when the loop sleeps (one update per 10 ms of that clock, no pacing).
//
// Depends on game/app and everything below it.

#include "PlayScript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brio {

class GameApp;

struct PlayOptions
{
    std::string dataFolder;          // "--data=" of the program; empty: the program's own folder
    std::string shotFolder = ".";    // where shots are written
    std::vector<std::string> args;   // more command-line words
    uint32_t seed = 1;
    bool fast = true;
    // Draw only every tenth frame and the frames that shots take (long runs).
    bool sparseDraws = false;
    uint32_t loadTimeoutMs = 60000;  // a start-up or screen load taking longer stops the run
    // Called after every counted update with its number (1 on).
    std::function<void(GameApp&, int)> onUpdate;
};

// What a check reads of the game.
struct PlayState
{
    std::string screen;
    double money = 0, points = 0;
    int served = 0;
    int players = 0;
    int day = 0;
    int won = 0;      // days of the current player's place that are won
    double cash = 0;  // the current player's money at that place
    int carrying = 0; // 1 while the heroine holds something
    int seated = 0;   // customers in their seats
    int ordered = 0;  // seated customers with the menu who wait for their order
    int piles = 0;    // money piles lying on the counter
    int ready = 0;    // stations holding a finished product
    int broken = 0;   // stations broken down
    int heroines = 0; // heroines drawn on the screen
    // The results dialog's figures as it shows them (-1 while none is on show): earned,
    // tips, lost and total.
    double earned = -1, tips = -1, lost = -1, total = -1;
    int offers = 0;   // the shop's offers on show
    int phone = 0;    // the phone's call: 0 none, 1 ringing, 2 taking the order, 3 waiting for the cake
    std::vector<int> hearts; // by seat: the hearts of the customer seated there, -1 for none
    // One of PlayQuantities() by name.
    double Quantity(const std::string& name) const;
};

struct PlayResult
{
    bool started = false;      // the application came up
    bool ok = false;           // every action ran and every check held
    std::string error;         // "line N: ..." when not ok
    int updates = 0;           // counted updates
    std::vector<std::string> shots; // files written, in order
    std::vector<std::string> log;   // the game's debug lines during the run
    PlayState state;           // the game's state when the script ended (before the close)
    int exitCode = 0;
};

PlayResult RunPlayScript(const PlayScript& script, const PlayOptions& options);

// The state a check reads, from the running game.
PlayState ReadPlayState(GameApp& app);

// The frame point a script's click on NAME lands on (a control, one of the game-state
// elements "customer", "money", "STATION.button" and "STATION.product", or a scene
// object by name); false while it is not shown.
bool FindPlayElement(GameApp& app, const std::string& name, int& x, int& y);

} // namespace Brio

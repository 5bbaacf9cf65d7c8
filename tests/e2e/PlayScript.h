#pragma once
// Play scripts: a small text format of our own that drives the whole game headless, one
// action a line. Blank lines and lines starting with "#" are skipped; words are split at
// spaces and tabs.
//
//   wait N               run N updates (1 to 1000000)
//   click NAME           a left click on the middle of the control or scene object NAME,
//                        or of: "customer" (the first seated customer whose order is
//                        not complete; while the heroine carries something, the first
//                        of them who has the menu and wants what she carries, else the
//                        first who wants it, else the first who has the menu, when one
//                        has), "customer_N" (the customer in seat N), "money"
//                        (the leftmost money on the counter), "STATION.button" (the
//                        station's first button), "STATION.product" (what its first
//                        product tray holds), STATION the template's name or else the
//                        first station of that group
//   click X,Y            a left click at the frame point X,Y (0..1023, 0..767)
//   tap NAME             a click on NAME when it is shown; nothing when it is not
//   move NAME | X,Y      the mouse moved there (one mouse-move event, no press): the
//                        element's middle, named as for click, or a frame point
//   key K                a key press: a letter, a digit, one of "_(),;", Escape,
//                        Return, Space, Tab, Back, Delete, Left, Right, Up, Down, Grave
//                        (the key left of 1) or F1..F12; "Ctrl+K" holds Control around it (no character is
//                        typed then); "Alt+K" holds Alt around it, as the system's keys
//                        (Alt+F4 asks the window to close)
//   type WORD            the word typed, one key action a character (as "key" takes
//                        them), into what has the keys: a line of the console
//   shot NAME            the frame buffer after the next draw, as NAME.png
//   check WHAT OP VALUE  the game's own state against a number (OP one of = != < <= >
//                        >=): money (the day's cash), points, served, day (the current
//                        player's), players, won (the days of the player's place won),
//                        cash (the player's money at that place), carrying (1 while the heroine holds
//                        something), seated (customers in their seats), ordered (seated
//                        customers who have the menu and wait for their order), piles
//                        (money left on the counter), ready (stations holding a finished
//                        product), broken (stations broken down), phone (its call: 0
//                        none, 1 ringing, 2 taking the order, 3 waiting for the cake),
//                        heroines (heroines among the screen's scene objects), offers
//                        (the shop's offers on show), earned, tips, lost and total (the
//                        results dialog's figures as shown, -1 while none is up),
//                        hearts_N (the hearts of the
//                        customer in seat N, -1 when the seat has none); screen = / != a
//                        screen name; dialog = / != NAME
//                        (whether the dialog NAME is on show)
//   until WHAT OP VALUE within N
//                        runs updates until the check holds, at most N of them; the
//                        run stops with the line's number when it still does not
//   command TEXT         game commands, queued at the command registry as a button would
//   player NAME          a new player, made current, on the first day of the first place
//   player NAME at P D   the same on day D of place P
//   player NAME at P D with C
//                        the same with C (a whole number) saved at the place: the day
//                        before booked as played with that money, as the results leave it
//   quit                 a close request to the main window; the run ends with the game
//   signal S             the process sends itself the signal S (HUP, QUIT, TERM or INT),
//                        as a closed terminal or the system would; the run ends with the
//                        game, which nothing else asks to close
//   pace person          from here on clicks, taps and keys come at a person's pace: a
//                        reaction time before each (1.5 to 3 s before a click, 0.2 to
//                        0.45 s before a key, drawn from the run's seed), the mouse moved
//                        to the target through mouse-move events, the button or key held
//                        a moment; a target that moves is followed, one that goes away
//                        before the press stops the run; a tap looks once its reaction
//                        time is over and is left out when nothing is there
//   pace instant         clicks and keys at once again, as a script starts
//   window W H           the main window made W x H pixels behind the game's back, as a
//                        desktop without a window manager leaves it; from here on the
//                        mouse comes as the desktop's own events at the window's pixel
//                        where the frame point is shown (the frame fitted in, centred)
//   drag FROM TO         the left button pressed on FROM, the mouse moved to TO with it
//                        held, and released there (each an element named as for click,
//                        or a frame point X,Y): a customer carried to another seat
//
// Depends on nothing of the game: the runner (PlayRunner.h) carries the actions out.

#include <string>
#include <vector>

namespace Brio {

struct PlayAction
{
    enum class Kind { Wait, Until, ClickName, ClickAt, Key, Shot, Check, Command, Player, Quit, Pace, Move, Signal, Drag, Window };
    enum class Op { Eq, Ne, Lt, Le, Gt, Ge };

    Kind kind = Kind::Wait;
    int line = 0;      // 1-based line of the script
    int count = 0;     // Wait, Until: updates; Signal: its number
    int x = 0, y = 0;  // ClickAt; Move without a name; Player: the place and the day; Drag: from, without a name;
                       // Window: its width and height
    int toX = 0, toY = 0; // Drag: where to, without a name in `text`
    unsigned key = 0;  // Key: virtual-key number
    wchar_t ch = 0;    // Key: the character it types, 0 for none
    bool ctrl = false; // Key: Control is held around it
    bool alt = false;  // Key: Alt is held around it (the system's key messages)
    std::string name;  // ClickName, Move (empty: to x,y), Shot, Player, Check: what is checked
    std::string text;  // Command; Check: a screen name; Drag: the element it goes to
    Op op = Op::Eq;
    bool optional = false; // ClickName: nothing happens when the element is not shown
    bool person = false;   // Pace: a person's pace (else at once)
    double value = 0;  // Check of a number; Player: the money saved at the place, -1 for none
};

struct PlayScript
{
    std::vector<PlayAction> actions;
    // The updates the script's waits (and its untils at most) add up to; a person's
    // reaction times come on top.
    long long TotalWait() const;
};

// Reads a whole script. On a bad line returns false with `error` as
// "line N: <what is wrong>", and `script` holds the actions before that line.
bool ParsePlayScript(const std::string& text, PlayScript& script, std::string& error);
// The same for a file; a file that cannot be read is named in the error.
bool LoadPlayScript(const std::string& path, PlayScript& script, std::string& error);

// The numbers a check or an until can read, and whether `name` is one of them.
const std::vector<std::string>& PlayQuantities();
bool IsPlayQuantity(const std::string& name);
// The seat of a "hearts_N" quantity; -1 for any other name.
int PlayHeartsSeat(const std::string& name);
std::string PlayQuantityList();

// "=", "<=" ... as written.
const char* PlayOpText(PlayAction::Op op);
bool PlayCompare(double actual, PlayAction::Op op, double expected);

} // namespace Brio

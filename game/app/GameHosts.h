#pragma once
// The game's one composition root: every hook by which a lower library reaches a
// higher one is set here, at start-up, to the shipped implementation, and given back
// (set to null) when the application goes. GameApp calls the Install steps in its
// start-up order; nothing else in the shipped program sets these hooks (the demo's
// start view puts its own scene in place while it is on show and gives the game's
// back when it leaves).
//
// Check lists every hook with whether it holds the shipped implementation: a null, or
// anything else (a test's double), is reported as not shipped.

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class ActiveScreenHost;
class CustomerScreenHosts;
class CustomerScreenSide;
class CustomerStationHosts;
class GameApp;
class GameEquipmentHost;
class GameInteriorHost;
class GameSparkleSource;
class GameWorld;

class GameHosts
{
public:
    explicit GameHosts(GameApp& app);
    ~GameHosts();
    GameHosts(const GameHosts&) = delete;
    GameHosts& operator=(const GameHosts&) = delete;

    // With the application object: the mouse effect, the loading animation's
    // containers, the pointer warp of the scripted keys.
    void InstallApplication();
    // After the strings: the text boxes' texts and the markup's fonts and images.
    void InstallTexts();
    // With the particle templates: the one template source and the buttons' sparkles.
    void InstallParticles();
    // With the screen manager: the active screen as the objects', foods' and
    // customers' scene, the customers' scene, sublevel and level hosts over the screen
    // manager, the game fader's dialog, the modal-dialog test of the controls, the
    // world's files and the day's purchases.
    void InstallScreens(CustomerScreenSide& screenManager);
    // The stations' host, and the customers' equipment and order hosts over it.
    void InstallEquipment();
    // The 26 behaviours and the hooks their registration installs.
    void InstallBehaviours();
    // With the players: the foods' view of the current player's progress.
    void InstallPlayers();
    // The equipment, customer, interior, world, food-progress and behaviour hooks back
    // to null: at shut-down, once the managers that use them have gone.
    void ReleaseManagerHosts();
    // Every hook back to null, in the reverse order (each only while it is still ours).
    // Once: a second call, the destructor's among them, finds nothing left to give back.
    void UninstallAll();

    struct HostState
    {
        std::string name;
        bool shipped = false; // set, and to the implementation this root made
    };
    std::vector<HostState> Check() const;

    ActiveScreenHost& Screens() const { return *mScreens; }

private:
    class Texts;
    class Particles;
    class FaderDialogs;
    class FoodProgress;

    GameApp& mApp;
    std::unique_ptr<Texts> mTexts;
    std::unique_ptr<Particles> mParticles;
    std::unique_ptr<GameSparkleSource> mSparkles;
    std::unique_ptr<ActiveScreenHost> mScreens;
    std::unique_ptr<CustomerScreenHosts> mCustomerScreens;
    std::unique_ptr<FaderDialogs> mFaderDialogs;
    std::unique_ptr<GameWorld> mWorld;
    std::unique_ptr<GameInteriorHost> mInterior;
    std::unique_ptr<GameEquipmentHost> mEquipment;
    std::unique_ptr<CustomerStationHosts> mCustomerStations;
    std::unique_ptr<FoodProgress> mFoodProgress;
    bool mBehaviours = false;
    bool mUninstalled = false; // UninstallAll ran, and nothing was installed since
};

} // namespace Brio

#pragma once
// What player progress and the level catalogue need from the subsystems that sit beside
// or above them (texts, dialogs, the food catalogue, customers, the screens, the desktop).
// The game application implements it and hands it over with SetProgressHost; without a
// host every operation takes the fallback written beside it, and says so in the log.

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class CustomerPrototype; // a day's customer description, owned by the customers subsystem

class ProgressHost
{
public:
    virtual ~ProgressHost() = default;

    // TextManager::GetText: the localised text of the id, or the id itself when it has none.
    virtual std::wstring GetText(const std::wstring& id) = 0;
    // DialogsManager: whether the named dialog is up.
    virtual bool IsDialogVisible(const std::wstring& dialog) = 0;
    // The dialog's control, when it is a GUIEdit, gets Widget::GotFocus and becomes the
    // widget manager's focus widget. False when the dialog or the edit is missing.
    virtual bool FocusDialogEdit(const std::wstring& dialog, const std::wstring& control) = 0;
    // FoodManager::ClearBoughtRecipes, then FoodManager::MarkBoughtRecipes.
    virtual void ClearBoughtRecipes() = 0;
    virtual void MarkBoughtRecipes(const std::vector<std::wstring>& recipes) = 0;
    // CSceneManager::GetActiveScreen is not null: a screen is up to hear an announcement.
    virtual bool HasActiveScreen() = 0;
    // CustomerPrototype::Parse of a "Customer" element (child flag false); null when the
    // prototype rejects it, which makes the whole day file fail.
    virtual std::shared_ptr<CustomerPrototype> ParseCustomerPrototype(const TiXmlElement& customer) = 0;
    // Opens an existing local document in the desktop's handler, started with an argument
    // vector (never a shell). The path is absolute and already checked.
    virtual bool OpenDocument(const std::string& path) = 0;
};

// The host is borrowed: the caller keeps it alive until it hands over null.
void SetProgressHost(ProgressHost* host);
ProgressHost* GetProgressHost();

// GetText through the host; the id itself without one.
std::wstring GetProgressText(const std::wstring& id);

} // namespace Brio

#include "libCore/DialogScreen.h"

#include "framework/app/BrioAppBase.h"
#include "framework/widgets/Widget.h"

namespace Brio {

DialogScreen* ActiveDialogScreen()
{
    return gAppBase ? dynamic_cast<DialogScreen*>(gAppBase->GetActiveScreen()) : nullptr;
}

} // namespace Brio

#pragma once
// The studio's check box: the framework check box with hover looks for the unchecked
// and the checked state. Depends on framework/widgets.

#include "framework/widgets/Checkbox.h"

#include <string>

namespace Brio {

class GUICheckbox : public Checkbox
{
public:
    GUICheckbox(int id, CheckboxListener* listener);

    // 0 unchecked, 1 checked, 2 hover, 3 hover checked; other indexes do nothing.
    void SetImage(int index, const std::wstring& resourceId);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    Image* mOverImage = nullptr; // not owned
    Image* mOverCheckedImage = nullptr;
    Rect mOverRect; // width 0: the whole image
    Rect mOverCheckedRect;
};

} // namespace Brio

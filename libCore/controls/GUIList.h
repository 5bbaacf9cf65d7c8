#pragma once
// The studio's list: the framework list whose lines are drawn as rich text, one
// document a line, laid out only for the rows in view. The documents follow the
// lines through every change, also those a linked column makes. Depends on
// framework/widgets, libCore/scenes (Document).

#include "framework/widgets/ListWidget.h"
#include "libCore/controls/ListSignal.h"

#include <memory>
#include <vector>

namespace Brio {

class Document;

class GUIList : public ListWidget, public ListSignal
{
public:
    GUIList(int id, Font* font, ListListener* listener);
    ~GUIList() override;

    int AddLine(const std::wstring& text, bool sorted) override;
    void SetLine(int index, const std::wstring& text) override;
    void RemoveLine(int index) override;
    void RemoveAll() override;
    void Sort(bool ascending) override;
    // The last page in view: through the scroll bar when there is one.
    void ScrollToEnd();

    void Draw(Graphics* g) override;

    // One a line, in the lines' order.
    std::vector<std::unique_ptr<Document>> mDocuments;

private:
    std::unique_ptr<Document> MakeDocument(const std::wstring& text);
    // Rebuilds the documents when a change passed them by (a linked column, a new
    // font); the documents of the rows in view are checked against their lines.
    void SyncDocuments(int first, int last);

    Font* mDocumentsFont = nullptr; // the font the documents were given
};

} // namespace Brio

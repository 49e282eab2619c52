// A TListViewBase over a model of Row pointers whose owner hears of it as Form: the owner's
// hooks that both lists have, the typed model, and the copies of the selected rows' names and
// paths to the clipboard.
#pragma once

#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewBase.h"
#include "gui/list/ListViewParts.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace qm {

template <class Form, class TModel>
class TTypedListView : public TListViewBase {
  public:
    using Row = typename TModel::RowType;

    // The hooks; each gets the list first.
    std::function<void(Form*)> OnUpdateDisplayMode;
    std::function<void(Form*)> OnDblClick;
    std::function<void(Form*)> OnUpdateStatus;
    std::function<void(Form*, int& key, Qt::KeyboardModifiers)> OnKeyDown;

    TModel* Model() const { return FModel; }
    void Clear() { FModel->Clear(); }

    void CopyFileName() {
        CopyTexts([](Row* row) { return row->GetName(); });
    }
    void CopyFolderName() {
        CopyTexts([](Row* row) { return row->GetParentPath(); });
    }
    void CopyCompletePath() {
        CopyTexts([](Row* row) { return row->GetFullPath(); });
    }

  protected:
    TTypedListView(QWidget* parent, const QString& name)
        : TListViewBase(parent, name, std::make_unique<TModel>()),
          FModel(static_cast<TModel*>(ColumnModel())) {}
    // The tree lets go of the model before the model's owner frees it, so no view asks a
    // dying model.
    ~TTypedListView() override { FTree->setModel(nullptr); }

    // The selected rows, top to bottom, that the copies take.
    virtual std::vector<Row*> RowsToCopy() const = 0;
    // Once the selection was recounted: the unit check, then the owner's status hook.
    void SelectionStatusDone() {
        SyncDisplayUnit();
        if (OnUpdateStatus) OnUpdateStatus(Self());
    }

    void DisplayUnitChanged() final {
        if (OnUpdateDisplayMode) OnUpdateDisplayMode(Self());
    }
    void DoubleClicked() final {
        if (OnDblClick) OnDblClick(Self());
    }
    bool PassKey(int& key, Qt::KeyboardModifiers modifiers) final {
        if (!OnKeyDown) return false;
        OnKeyDown(Self(), key, modifiers);
        return true;
    }

    TModel* const FModel;

  private:
    Form* Self() { return static_cast<Form*>(this); }
    void CopyTexts(const std::function<QString(Row*)>& text) {
        QStringList texts;
        for (Row* row : RowsToCopy())
            texts.push_back(text(row));
        CopyLines(texts);
    }
};

} // namespace qm

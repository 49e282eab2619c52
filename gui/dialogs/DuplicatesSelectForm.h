// Asks for the criteria of a duplicate search and returns them as a mask.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

namespace qm {

class TDuplicatesSelectForm : public QDialog {
    Q_OBJECT
  public:
    // The criteria, as bits of Criteria. Content always brings size with it.
    enum : int32_t { SameName = 1, SameSize = 2, SameDate = 4, SameContent = 8 };

    explicit TDuplicatesSelectForm(QWidget* parent = nullptr);

    // Shows the dialog for the searched path, without the content criterion when the files
    // are not on this disk; returns the dialog's result.
    int Execute(const QString& path, bool hideContent);
    int32_t Criteria() const { return FCriteria; }

  private:
    int32_t FCriteria = SameName;
};

} // namespace qm

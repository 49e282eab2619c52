// Asks how many levels of subfolders a lister walks: 0 lists the folder's own entries only.
// The caller creates, centres, shows it modally and reads GetLevel on OK.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QSpinBox;

namespace qm {

class TCustomLevelForm : public QDialog {
    Q_OBJECT
  public:
    explicit TCustomLevelForm(QWidget* parent = nullptr);

    // Presets the field (a negative level shows 0).
    void SetLevel(int32_t level);
    int32_t GetLevel() const { return FLevel; }

  private:
    QLabel* Label1;
    QSpinBox* SpinEdit1;
    QPushButton* Button1;
    QPushButton* Button2;
    int32_t FLevel = 10;
};

} // namespace qm

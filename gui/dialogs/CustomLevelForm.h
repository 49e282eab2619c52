// Asks how many levels of subfolders a lister walks: 0 lists the folder's own entries only.
#pragma once

#include <QDialog>

#include <cstdint>

namespace qm {

class TCustomLevelForm : public QDialog {
    Q_OBJECT
  public:
    explicit TCustomLevelForm(QWidget* parent = nullptr);

    void SetLevel(int32_t level);
    int32_t GetLevel() const { return FLevel; }

  private:
    int32_t FLevel = 10;
};

} // namespace qm

// Asks which checksums to compute for the chosen items, then computes them for every file
// below them inside a progress window and keeps them in the items, where the MD5 and CRC32
// columns read them. The caller creates, centres and frees it.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

namespace qm {

class TItem;

class TCalculateHashForm : public QDialog {
    Q_OBJECT
  public:
    // The checksum kinds, as bits of SelectedTypes.
    enum : int32_t { TypeMD5 = 1, TypeCRC32 = 2 };

    explicit TCalculateHashForm(QWidget* parent = nullptr);

    // Shows the dialog for the items (borrowed); on OK computes the checksums and returns 1,
    // also when the computation was cancelled; otherwise the dialog's result.
    int Execute(const std::vector<TItem*>& items);
    int32_t SelectedTypes() const { return FTypes; }

  private:
    int32_t FTypes = TypeMD5;
};

} // namespace qm

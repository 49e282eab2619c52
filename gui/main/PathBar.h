// The path bar under the tool bar: " Path: ", the small icon of the shown folder and its
// full path in a read-only field that can be selected and copied, on white.
#pragma once

#include <QWidget>

class QIcon;
class QLabel;
class QLineEdit;

namespace qm {

class TPathBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int IconSize = 16;

    explicit TPathBar(QWidget* parent = nullptr);

    // A null icon leaves the icon box empty.
    void SetPath(const QString& path, const QIcon& icon);
    QString Path() const;
    QLineEdit* PathEdit() const { return FPathEdit; }

  private:
    QLabel* FImage;
    QLineEdit* FPathEdit;
};

} // namespace qm

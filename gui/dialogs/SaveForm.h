// The "Save Exploration" dialog: asks whether to save everything explored (or, in the viewer,
// everything loaded) or only the current selection, before the file dialog opens. It only asks;
// the main window does the saving. The caller creates, centres and frees it.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class HeaderBand;

class TSaveForm : public QDialog {
    Q_OBJECT
  public:
    // Modal results.
    static constexpr int ResultSave = 1;
    static constexpr int ResultCancel = 2;
    // Mode of the viewer edition: captions "Save" and "All Loaded Items".
    static constexpr int ModeLoaded = 1;

    explicit TSaveForm(QWidget* parent = nullptr);

    // Sets the captions for the mode, preselects the selection when `selectedFirst` (else
    // everything), shows `selectionText`, runs the dialog modally and returns ResultSave or
    // ResultCancel (also for Escape and closing the window).
    int Execute(int mode, bool selectedFirst, const QString& selectionText);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(int mode, bool selectedFirst, const QString& selectionText);

    // True when the user chose the selection rather than everything.
    bool SelectedOnly() const;

  public slots:
    void reject() override;

  private:
    void Button3Click();

    HeaderBand* Header;
    QGroupBox* GroupBox1;
    QLabel* Label1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
};

} // namespace qm

// The "Options" dialog of the main window's Tools menu: general switches, size units, icons,
// skin (with a preview), language, font and the excluded folders. The main window fills it
// through the setters, shows it with Execute and on OK takes the values back through the
// getters and applies them; the dialog itself stores only the font override. In the viewer
// edition the switches of what it cannot do (exploring, file operations, desktop integration)
// are hidden, and their values come back as they were given.
#pragma once

#include "core/ui/MessageAsk.h"
#include "gui/options/OptionsFileLists.h"
#include "gui/options/OptionsValues.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace qm {

class TSkinPreviewForm;

class TOptionsForm : public QDialog {
    Q_OBJECT
  public:
    enum Page { GeneralPage, SizePage, IconsPage, SkinPage, LanguagePage, FontPage, ExcludePage };

    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    void SetFlags(bool showTips, bool askSave, bool bypassAccessDenied, bool dragDrop, bool ownerInformation,
                  bool shellIntegration);
    // List and analyzer: 0 B, 2 MB, 3 GB, any other KB; drive: 0 B, 1 KB, 2 MB, any other GB.
    void SetUnits(int32_t listUnit, int32_t analyzerUnit, int32_t driveUnit);
    void SetIcons(bool local, bool removable, bool network);
    void SetExclude(const QString& text, bool active);
    // Builds the skin list, selects the last entry with that file and shows its preview.
    void SetSkin(bool skinForm, const QString& skinFile);
    // Builds the language list and selects the last entry with that file.
    void SetLanguage(const QString& langFile);

    bool ShowTips() const;
    bool AskSave() const;
    bool BypassAccessDenied() const;
    bool DragDrop() const;
    bool OwnerInformation() const;
    bool ShellIntegration() const;
    int32_t ListUnit() const;
    int32_t AnalyzerUnit() const;
    int32_t DriveUnit() const;
    bool LocalRealIcons() const;
    bool RemovableRealIcons() const;
    bool NetworkRealIcons() const;
    QString ExcludeText() const; // the entries, each ended by CR LF
    bool ExcludeActive() const;
    bool SkinForm() const;
    QString SkinFile() const; // the selected entry's path; empty without a selection
    QString LangFile() const;

    // Every setter, and every getter, at once.
    void SetValues(const TOptionsValues& values);
    TOptionsValues Values() const;

    // Shows the General page and the stored font, runs the dialog modally and, on OK, stores
    // the font override (an empty name without it). Returns 1 for OK, 2 otherwise.
    int Execute();

    // Runs whenever the skin choice or the page shows: a new preview of the selected skin.
    void UpdatePreview();
    TSkinPreviewForm* Preview() const;

    // Where the lists look for files, in order; set before SetSkin and SetLanguage. The
    // program's own folder, then the pack folder of the settings.
    QStringList SkinFolders;
    QStringList LanguageFolders;
    // The message box of the damaged-file messages; tests answer it.
    TAskMessage Ask = AskThroughSkinForm;
    // Asks for a font family starting from the given one; false when cancelled. Tests answer it.
    std::function<bool(QWidget* owner, QString& family)> AskFont;

  private:
    QWidget* BuildGeneralPage();
    QWidget* BuildSizePage();
    QWidget* BuildIconsPage();
    QWidget* BuildSkinPage();
    QWidget* BuildLanguagePage();
    QWidget* BuildFontPage();
    QWidget* BuildExcludePage();
    void FillList(QListWidget* list, const std::vector<TOptionsFileEntry>& entries, const QString& selected);
    void OkClick();
    void KeepUsableFile(QListWidget* list, const QString& problem, const QString& current);
    void ShowStoredFont();
    void ChangeFontClick();
    void AddClick();
    void RemoveClick();
    void UpdateExcludeEnabling();
    void HideWhatTheViewerLacks();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTabWidget* PageControl1;
    QCheckBox* TipsCheckBox;
    QCheckBox* DragCheckBox;
    QCheckBox* SaveCheckBox;
    QCheckBox* ShellCheckBox;
    QCheckBox* OwnerCheckBox;
    QLabel* OwnerLabel;
    QCheckBox* DeniedCheckBox;
    std::array<QRadioButton*, 4> ListUnitRadios{};     // RadioButton1..4
    std::array<QRadioButton*, 4> DriveUnitRadios{};    // RadioButton13..16
    std::array<QRadioButton*, 4> AnalyzerUnitRadios{}; // RadioButton9..12
    std::array<QRadioButton*, 3> RealIconRadios{};     // RadioButton5, 7, 17
    std::array<QRadioButton*, 3> DefaultIconRadios{};  // RadioButton6, 8, 18
    QRadioButton* SkinRadio1;
    QRadioButton* SkinRadio2;
    QListWidget* SkinListBox;
    QFrame* PreviewPanel;
    QListWidget* LangListBox;
    QCheckBox* FontCheckBox;
    QLabel* FontLabel;
    QPushButton* FontButton;
    QCheckBox* ExcludeCheckBox;
    QListWidget* ListBox1;
    QLineEdit* Edit1;
    QPushButton* RemoveButton;
    QPushButton* ClearButton;
    QPushButton* AddButton;
    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QPushButton* Button3; // Help
    QPointer<TSkinPreviewForm> FPreview;
    QString FInitialSkin;
    QString FInitialLanguage;
};

} // namespace qm

/*
 * Checks the manual-exploration dialog in its two modes, manual and favourite. It covers the
 * captions, the option group that only favourites show, how a typed path is normalised and
 * validated, what OK and Cancel do with the field, the Browse picker, and the drive-root check
 * against mounted volumes. Messages, the folder picker and the volume list are replaced through
 * the form's Ask and PickFolder hooks and the global MountedVolumesSource, so no message box or
 * picker opens and the volume list is fixed.
 */
#include "gui/dialogs/ManualScanForm.h"
#include "DialogDriver.h"

#include "core/topitems/MountedVolumes.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/MessageKinds.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

using Shown = ShownMessage;

// Records the dialog's messages instead of showing them.
void RecordMessages(TManualScanForm& form, std::vector<Shown>& shown) {
    // Each message is appended to shown and answered OK, so a test can count the messages and read
    // their text, caption and kind.
    form.Ask = RecordingAsk(shown);
}

} // namespace

class ManualScanFormTest : public QObject {
    Q_OBJECT

    template <class T> static T* Child(TManualScanForm& form, const char* name) {
        return form.findChild<T*>(QString::fromLatin1(name));
    }

  private slots:
    // Runs after every test function and drops the fake volume list that driveRootIsAMountPoint
    // installs, so that list does not carry into later tests.
    void cleanup() { MountedVolumesSource = nullptr; }

    void textsOfTheMode_data() {
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("button");
        QTest::addRow("manual") << false << "Manual Exploration"
                                << "Enter the path of the folder to explore (/..., ~ or ~/...):"
                                << "This screen let you select the path to explore"
                                << "E&xplore";
        QTest::addRow("favourite") << true << "New Favorite Exploration"
                                   << "Enter the path of the folder to add (/..., ~ or ~/...):"
                                   << "This screen let you select the path to add to your Favorites"
                                   << "&Add";
    }
    void textsOfTheMode() {
        QFETCH(bool, favourite);
        QFETCH(QString, caption);
        QFETCH(QString, label);
        QFETCH(QString, description);
        QFETCH(QString, button);
        TManualScanForm form;
        // The opposite mode is prepared and the path filled first. This shows that Execute resets
        // the captions, the option group, the auto-explore box and the path for the mode it is
        // given.
        form.Prepare(!favourite); // the other mode first: nothing of it may stay
        form.SetPath("/left/over");
        bool checked = false;
        WhenShown(form, [&] {
            QCOMPARE(form.windowTitle(), caption);
            auto* header = form.findChild<HeaderBand*>();
            QCOMPARE(header->TitleLabel()->text(), caption);
            QCOMPARE(header->DescLabel()->text(), description);
            QCOMPARE(Child<QLabel>(form, "Label1")->text(), label);
            QCOMPARE(Child<QPushButton>(form, "Button1")->text(), button);
            QVERIFY(Child<QPushButton>(form, "Button1")->isDefault());
            QCOMPARE(Child<QPushButton>(form, "Button2")->text(), QString("&Cancel"));
            QCOMPARE(Child<QPushButton>(form, "Button3")->text(), QString("&Help"));
            QCOMPARE(Child<QPushButton>(form, "BrowseButton")->text(), QString("&Browse"));
            QCOMPARE(Child<QGroupBox>(form, "PathGroupBox")->title(), QString("Path"));
            // The option group, which holds Auto-Explore on Startup, is visible only in favourite
            // mode.
            QCOMPARE(Child<QGroupBox>(form, "OptionGroupBox")->isVisible(), favourite);
            QCOMPARE(Child<QCheckBox>(form, "AutoCheckBox")->text(), QString("Auto-Explore on Startup"));
            QVERIFY(!form.IsAutoExplore());
            QCOMPARE(form.GetPath(), QString());
            // The path field has the focus when the dialog opens, so typing starts there.
            QCOMPARE(form.focusWidget(), Child<QLineEdit>(form, "PathEdit"));
            // This is set only after every check above has passed, since a failed check returns
            // from the action early.
            checked = true;
            Click(form, "Button2");
        });
        QCOMPARE(form.Execute(favourite), int(QDialog::Rejected));
        QVERIFY(checked);
    }

    // The manual mode has no option group, so its dialog is shorter by that group.
    void theManualDialogLeavesOutTheOptions() {
        TManualScanForm manual;
        manual.Prepare(false);
        manual.show();
        TManualScanForm favourite;
        favourite.Prepare(true);
        favourite.show();
        auto* options = favourite.findChild<QGroupBox*>("OptionGroupBox");
        QVERIFY(manual.findChild<QGroupBox*>("OptionGroupBox")->isHidden());
        // The group is measured in the favourite dialog, where it has a real height.
        QVERIFY(favourite.height() - manual.height() >= options->height());
    }

    // There are no drive letters here: a lone character other than "/" names nothing.
    void normalisedPath_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalised");
        QTest::addRow("empty") << "" << "";
        // A single character other than "/" is no path at all and normalises to empty; "d:" has
        // two characters and passes unchanged.
        QTest::addRow("letter") << "d" << "";
        QTest::addRow("digit") << "1" << "";
        QTest::addRow("root") << "/" << "/";
        QTest::addRow("letter and colon") << "d:" << "d:";
        // Doubled separators collapse, ".." drops the step before it, and the trailing separator
        // goes, so "/srv//data/../docs/" becomes "/srv/docs".
        QTest::addRow("steps and doubled separators") << "/srv//data/../docs/" << "/srv/docs";
        QTest::addRow("relative") << "docs/reports" << "docs/reports";
        // The home folder is read from the running system and cleaned, so these rows hold this
        // machine's own home.
        const QString home = QDir::cleanPath(QDir::homePath());
        QTest::addRow("home") << "~" << home;
        QTest::addRow("below home") << "~/docs/../music/" << home + "/music";
        // A "~" means the home folder only when it leads the path and stands alone or is followed
        // by "/". A tilde inside a path, or one followed by a user name, is kept as typed.
        QTest::addRow("tilde inside a name") << "/srv/~/x"
                                             << "/srv/~/x";
        QTest::addRow("other user's home") << "~root"
                                           << "~root";
    }
    void normalisedPath() {
        QFETCH(QString, typed);
        QFETCH(QString, normalised);
        TManualScanForm form;
        form.SetPath(typed);
        QCOMPARE(form.GetNormalizedPath(), normalised);
    }

    void validPaths_data() {
        QTest::addColumn<QString>("entry"); // below the scratch folder, or as typed when absolute-less
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("written"); // what the field holds afterwards ("" = unchanged)
        QTest::addRow("folder") << "folder" << true << "folder";
        QTest::addRow("folder with trailing separator") << "folder/" << true << "folder";
        // A symbolic link to a folder is accepted like the folder it points to.
        QTest::addRow("link to a folder") << "link" << true << "link";
        // A plain file or a missing name is refused, and the field keeps the typed text.
        QTest::addRow("file") << "file.txt" << false << "";
        QTest::addRow("missing") << "missing" << false << "";
        QTest::addRow("name with blanks") << "two words" << true << "two words";
    }
    void validPaths() {
        QFETCH(QString, entry);
        QFETCH(bool, valid);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QDir(dir.path()).mkdir("two words"));
        // QFile::link makes a symbolic link here, so "link" resolves to "folder".
        QVERIFY(QFile::link(dir.filePath("folder"), dir.filePath("link")));
        // Opening the file for writing creates it empty; the temporary QFile closes it at the end
        // of the statement.
        QFile(dir.filePath("file.txt")).open(QIODevice::WriteOnly);
        TManualScanForm form;
        const QString typed = dir.path() + "/" + entry;
        form.SetPath(typed);
        QCOMPARE(form.ValidatePath(), valid);
        // A valid path is written back normalised, which drops the trailing separator of
        // "folder/"; a refused path is left as typed.
        QCOMPARE(form.GetPath(), written.isEmpty() ? typed : dir.path() + "/" + written);
    }

    void neverARelativePathOrALetter() {
        // Relative names such as "." or "tmp" are refused even when they exist in the working
        // folder, and the field is not rewritten; "/" on its own passes.
        for (const char* typed : {"d", "1", ".", "tmp", ""}) {
            TManualScanForm form;
            form.SetPath(typed);
            QVERIFY2(!form.ValidatePath(), typed);
            QCOMPARE(form.GetPath(), QString(typed));
        }
        TManualScanForm root;
        root.SetPath("/");
        QVERIFY(root.ValidatePath());
    }

    void anInvalidPathIsExplainedAndTheDialogStays() {
        TManualScanForm form;
        std::vector<Shown> shown;
        RecordMessages(form, shown);
        bool stayed = false;
        WhenShown(form, [&] {
            Child<QLineEdit>(form, "PathEdit")->setText("/no/such/folder/anywhere");
            // The focus is put on OK first, so the later check proves that the refusal moved it
            // back to the path field.
            Child<QPushButton>(form, "Button1")->setFocus();
            Click(form, "Button1");
            stayed = form.isVisible();
            QCOMPARE(form.focusWidget(), Child<QLineEdit>(form, "PathEdit"));
            // A valid path lets the second click accept. The message count below shows that this
            // click raised no message.
            Child<QLineEdit>(form, "PathEdit")->setText("/");
            Click(form, "Button1");
        });
        QCOMPARE(form.Execute(false), int(QDialog::Accepted));
        QVERIFY(stayed);
        QCOMPARE(shown.size(), size_t(1));
        // Text and caption are compared exactly, line breaks included.
        QCOMPARE(shown[0].text, QString("Unable to find this path!\r\n\r\nPlease be sure that this path exists and "
                                        "contains files and/or folders."));
        QCOMPARE(shown[0].caption, QString("Invalid Path"));
        QCOMPARE(shown[0].kind, MsgKind::Error);
        // After acceptance, the field holds the root that was accepted.
        QCOMPARE(form.GetPath(), QString("/"));
    }

    void cancelChecksNothing() {
        TManualScanForm form;
        std::vector<Shown> shown;
        RecordMessages(form, shown);
        WhenShown(form, [&] {
            // Cancel neither validates nor normalises, so the doubled separator survives and no
            // message is raised.
            Child<QLineEdit>(form, "PathEdit")->setText("/srv//x");
            Click(form, "Button2");
        });
        QCOMPARE(form.Execute(true), int(QDialog::Rejected));
        QVERIFY(shown.empty());
        QCOMPARE(form.GetPath(), QString("/srv//x"));
    }

    void theAutoExploreChoiceComesBack() {
        TManualScanForm form;
        WhenShown(form, [&] {
            // The box is ticked inside the running dialog, because opening the dialog resets it,
            // as textsOfTheMode shows.
            Child<QCheckBox>(form, "AutoCheckBox")->setChecked(true);
            Child<QLineEdit>(form, "PathEdit")->setText("/");
            Click(form, "Button1");
        });
        QCOMPARE(form.Execute(true), int(QDialog::Accepted));
        QVERIFY(form.IsAutoExplore());
    }

    void browsePutsTheChosenFolderIntoTheField() {
        TManualScanForm form;
        // There is one answer for each click. The picker first returns a folder, then an empty
        // string, which stands for a cancelled picker and must leave the field as it is.
        QStringList answers{"/srv/chosen", ""};
        QString startedAt;
        form.PickFolder = [&](QWidget*, const QString& start) {
            startedAt = start;
            return answers.takeFirst();
        };
        form.SetPath("/srv//old/");
        form.findChild<QPushButton*>("BrowseButton")->click();
        // The picker starts at the normalised field: "/srv//old/" becomes "/srv/old".
        QCOMPARE(startedAt, QString("/srv/old"));
        QCOMPARE(form.GetPath(), QString("/srv/chosen"));
        form.findChild<QPushButton*>("BrowseButton")->click(); // cancelled in the picker
        QCOMPARE(form.GetPath(), QString("/srv/chosen"));
    }

    // A drive is a mounted file system: its mount point, and nothing below it.
    void driveRootIsAMountPoint_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("driveRoot");
        QTest::addRow("root") << "/" << true;
        QTest::addRow("mount point") << "/media/stick" << true;
        // A trailing separator is ignored, so "/media/stick/" still matches the mount point.
        QTest::addRow("with separator") << "/media/stick/" << true;
        QTest::addRow("below it") << "/media/stick/photos" << false;
        // "/media/st" begins the mount point's text but is not the mount point, so the match is
        // made on the whole path.
        QTest::addRow("a prefix of it") << "/media/st" << false;
        // A Windows-style drive root matches no mount point and gives false.
        QTest::addRow("letter") << "C:\\" << false;
        QTest::addRow("empty") << "" << false;
    }
    void driveRootIsAMountPoint() {
        QFETCH(QString, path);
        QFETCH(bool, driveRoot);
        // There are two volumes, the root and a removable stick at /media/stick, and IsDriveRoot
        // is checked against their mount points.
        MountedVolumesSource = [] {
            Volume root;
            root.mountPoint = "/";
            Volume stick;
            stick.mountPoint = "/media/stick";
            stick.kind = VolumeKind::Removable;
            return std::vector<Volume>{root, stick};
        };
        TManualScanForm form;
        form.SetPath(path);
        QCOMPARE(form.IsDriveRoot(), driveRoot);
    }
};

QM_TEST_MAIN(ManualScanFormTest)
#include "ManualScanFormTest.moc"

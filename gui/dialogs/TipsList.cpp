/*
 * Holds the tip-of-the-day texts of the two editions as two fixed, ordered string lists, and picks
 * the running edition's list on request. Tips worded the same in both editions live once as
 * Latin-1 constants and are converted into each list, so editing one changes both. The other tips
 * are written inline in each list. Each list is built once, on the first call of its function, and
 * returned by reference. TipsList only asks which edition runs and forwards to one of the other
 * two.
 */
#include "gui/dialogs/TipsList.h"

#include "core/settings/Edition.h"

namespace qm {

namespace {

// The tips both editions show.
constexpr const char* kSizesTip =
    "You can customize the way sizes are displayed (B, KB, MB or GB).\n\nTake a look at the "
    "Options section in the Tools menu.";
// Like every shared constant here, this text becomes a QString through fromLatin1, which reads
// each byte as one Latin-1 character. It must therefore stay ASCII or Latin-1, since a UTF-8
// accent would show as two wrong characters.
constexpr const char* kColumnsTip =
    "You can customize columns you see in list view. Many columns are not shown by default "
    "and may interest you. Columns order and size can also be customized.\n\nUse 'Customize "
    "columns...' from VIEW menu to do so.";
// Shared word for word by both lists. The "\n\n" in this and the other tips splits the text into
// paragraphs, because the tips are shown exactly as written.
constexpr const char* kSortTip =
    "Data in list view can be sorted the way you want.\n\nYou can click on a column header "
    "to sort listing according to this column.";
constexpr const char* kExportTip =
    "The EXPORT function export data in a file exactly the way they currently look in the "
    "list view. \n\nYou may use the 'Customize columns' option to select which columns you "
    "want to be exported and order them as you prefer.";
constexpr const char* kCopyTip =
    "You can copy Filename/Path of one or multiple files into clipboard with copy functions "
    "of the EDIT menu.";
// Ends both lists, so it is the last tip in either edition.
constexpr const char* kScannerTip =
    "Quarrymapper Command Line Scanner (qmreport) is a command line tool that can be used "
    "to explore a drive, folder or network path and save the result into a Quarrymapper File "
    "(.qmf file): qmreport /s FOLDER /e FILE.qmf\n\nYou can combine this tool with your "
    "preferred scheduling tools (cron, systemd timers) to automate or schedule your explorations.";

} // namespace

// The full edition's 20 tips. The function-local static is initialised once, on the first call,
// with the thread-safe initialisation C++11 guarantees, and it lives until exit. The returned
// reference therefore never dangles, and later calls cost nothing.
const QStringList& MainTipsList() {
    // A tip's place in this initializer is its position, the first entry being tip 1, so inserting
    // or removing a tip shifts every tip after it. QStringLiteral entries are built at compile
    // time; the fromLatin1 entries are converted once, when the list is first built.
    static const QStringList tips = {
        QStringLiteral(
            "Quarrymapper needs to EXPLORE a drive or a folder before you can get information on it or "
            "on its subfolders.\n\nHowever you can navigate thru the folder structure without "
            "exploring it. This will let you explore only folders on which you want information "
            "instead of exploring the complete drive."),
        QStringLiteral(
            "** mark means that the information reported is incomplete i.e. that folders within the "
            "current folder or drive have not been explored completely.\n\nRunning the EXPLORE "
            "function on that specific folder or drive will explore all subfolders and thus "
            "eliminate the ** mark."),
        QStringLiteral(
            "You can navigate thru folders within the Analyzer tool.\n\nTo do so, select the FOLDERS "
            "section within the Analyzer and click on the desired folder on the CHART (double-click "
            "on folder line if you are in report mode).\n\nClick on 'Up One Folder' to go to the "
            "parent folder."),
        QStringLiteral(
            "You can explore more than one drive or folder at the same time by selecting them using "
            "the multi-select function in the list view before running the EXPLORE function.\n\n"
            "Multi-select: To select more than one item in the list view, hold down the CTRL key "
            "before clicking on additional item you want to select."),
        QStringLiteral("You can list in one view all files within a folder and its subfolders by running the "
                       "FileLister tool from the TOOLS menu.\n\nNOTE: If the folder has not been explored "
                       "completely, only files from explored folders will be listed."),
        QString::fromLatin1(kSizesTip),
        QStringLiteral(
            "You can speed up files listing display by choosing to use Default Icons instead of Real "
            "Icons. When Default Icons are used, Quarrymapper do not try to retrieve the exact icon "
            "from each file but uses a Default icon based on file type instead.\n\nTake a look at "
            "the Options section in the Tools menu."),
        QStringLiteral(
            "Network shares mounted on this computer are drives like any other: they appear in the "
            "exploration tree and can be explored, compared and saved the same way."),
        QStringLiteral(
            "The Report view in the Analyzer will usually give you much more details than the Chart "
            "view.\n\nChart view give you a graphic representation of most important item while "
            "Report view give you details on ALL items."),
        QStringLiteral(
            "You can click on a Chart in ANALYZER tool to open the FileLister with all files use to "
            "create this part of the chart.\n\nYou can also double-click on a line in the Report "
            "view of the ANALYZER to open the FileLister with all files use to create that line."),
        QString::fromLatin1(kColumnsTip),
        QString::fromLatin1(kSortTip),
        QString::fromLatin1(kExportTip),
        QStringLiteral(
            "The 'Top 100 biggest files' is a tool that can be use to rapidly spot large files in a "
            "specific drive or folder. Be sure to EXPLORE the complete drive or folder before you "
            "run this tool to obtain accurate results."),
        QStringLiteral(
            "Once explored, data of a drive or folder are static. To be up to date with the content "
            "of the drive or folder, be sure to do a REFRESH."),
        QString::fromLatin1(kCopyTip),
        QStringLiteral(
            "You can use the Analyzer to rapidly regroup a particular type of file.\n\nFor example, "
            "to see all .MP3 files on a specific drive: \n - Explore the drive and start the "
            "Analyzer tool\n - Go to the Extension section, choose the report mode\n - Double-click "
            "on .MP3 line!"),
        QStringLiteral(
            "You can automatically explore your Favorite Explorations when Quarrymapper starts. To do "
            "so, right-click on your Favorite Exploration and select \"Auto-Explore on Startup\" "
            "option. A check mark beside that option means Auto-Explore is on."),
        QStringLiteral("To save only specifics folders or drives, select them in the list view (single or "
                       "multi-select) and select Save from the File Menu. In the Save window just select "
                       "\"Currently Selected Items(s)\" and press Save As button."),
        QString::fromLatin1(kScannerTip),
    };
    // Returned by const reference, so callers read the one shared list and cannot change it.
    return tips;
}

// The viewer edition's 14 tips, built and kept the same way as the main list.
const QStringList& ViewerTipsList() {
    // Several tips here are viewer rewordings of main-list tips, not shared constants. The
    // FileLister, Top 100 and .MP3 tips drop the advice to explore first, and the Analyzer view
    // tip names a DATA view. Because these are separate strings, a change to the main wording does
    // not reach them.
    static const QStringList tips = {
        QStringLiteral(
            "You can navigate thru folders within the Analyzer tool.\n\nTo do so, select the FOLDERS "
            "section within the Analyzer and click on the desired folder on the CHART (double-click "
            "on folder line if you are in Report mode).\n\nClick on 'Up One Folder' to go to the "
            "parent folder."),
        QStringLiteral("You can list in one view all files within a folder and its subfolders by running the "
                       "FileLister tool from the TOOLS menu."),
        QString::fromLatin1(kSizesTip),
        QStringLiteral("The DATA view in the Analyzer will usually give you much more details than the CHART "
                       "view.\n\nCHART view give you a graphic representation of most important item while "
                       "Report view give you details on ALL items."),
        QStringLiteral(
            "You can click on a CHART in the ANALYZER tool to open the FileLister with all files use "
            "to create this part of the chart.\n\nYou can also double-click on a line in the Report "
            "view of the ANALYZER to open the FileLister with all files use to create this line."),
        QString::fromLatin1(kColumnsTip),
        QString::fromLatin1(kSortTip),
        QString::fromLatin1(kExportTip),
        QStringLiteral(
            "The 'Top 100 biggest files' is a tool that can be use to rapidly spot large file in a "
            "specific drive or folder."),
        QString::fromLatin1(kCopyTip),
        QStringLiteral(
            "You can use the Analyzer to rapidly regroup a particular type of file.\n\nFor example, "
            "to see all .MP3 files on a specific drive: \n - Start the Analyzer tool\n - Go to the "
            "Extension section\n - Choose the Report view\n - Double-click on .MP3 line !!!"),
        QStringLiteral(
            "You can use QMViewer to combine files.\n\nTo do so, open all the files you want to "
            "combine and select Save from the File menu. In the Save window just select \"All Loaded "
            "Items\" and press SaveAs button."),
        QStringLiteral("To save only specifics folders or drives, select them in the list view (single or "
                       "multi-select) and select Save from the File Menu. In the Save window just select "
                       "\"Currently Selected Items(s)\" and press SaveAs button."),
        QString::fromLatin1(kScannerTip),
    };
    // Same lifetime as the main list: one instance for the whole run.
    return tips;
}

const QStringList& TipsList() {
    // IsViewerEdition is asked on every call, and only the list it selects gets built. The other
    // list's static is never initialised unless its own function is called directly.
    return IsViewerEdition() ? ViewerTipsList() : MainTipsList();
}

} // namespace qm

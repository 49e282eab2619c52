// The main program's command line, window-free: "/E path" explores a path as a manual
// exploration and may be followed by one tool ("/A" analyzer, "/F" file lister, "/X" export,
// "/P" print) on it; "/L file" loads a saved scan. Switches ignore case. The parameter after
// "/E" or "/L" is that switch's argument and never a switch itself: on Linux every path
// starts with '/', so a folder named "/a" must not open the analyzer.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qm {

// What ExploreParamPath answers.
enum ExploreParamResult : int {
    kExploreParamExplored = 0,
    kExploreParamInvalidPath = -2,
    kExploreParamCancelled = -3,
};

enum class ParamTool { None, Analyzer, FileLister, ExportData, PrintData };

struct MainCommandLine {
    enum class Action { None, Explore, Load };
    Action action = Action::None;     // the first "/E" or "/L" that has an argument
    QString argument;                 // its path or file name, as given
    ParamTool tool = ParamTool::None; // the first of "/A", "/F", "/X", "/P" that is no argument
};

// Parses the parameters that follow the program's name.
MainCommandLine ParseMainCommandLine(const QStringList& parameters);

// Whether the command line explores or loads something (the favourites then do not explore
// themselves at start-up).
bool HasExploreOrLoadParam(const QStringList& parameters);

// The error shown for a path that cannot be explored, translated.
QString InvalidPathMessage(const QString& path);
QString InvalidPathCaption();

// What processing the command line does, given by the main window.
struct MainCommandLineHooks {
    // Explores the path as a new manual exploration and selects it: an ExploreParamResult.
    std::function<int(const QString& path)> explorePath;
    // Loads saved scans as loaded explorations; each failure shows its own message.
    std::function<void(const QStringList& files)> loadFiles;
    // The common message box, kind error, button OK.
    std::function<void(const QString& text, const QString& caption)> showError;
    // Gives the tree the focus and refreshes the view after a successful exploration.
    std::function<void()> focusTree;
    // Runs a tool's command on the selected (new) exploration.
    std::function<void(ParamTool tool)> runTool;
};

// Acts on the command line once; true when it explored, tried to explore or loaded something
// (start-up then shows no tip of the day).
bool ProcessMainCommandLine(const QStringList& parameters, const MainCommandLineHooks& hooks);

} // namespace qm

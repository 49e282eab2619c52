/*
 * Parses the program's parameters into one action, its argument and at most one tool, then carries
 * that out through hooks the window supplies. ParseMainCommandLine makes one pass: a "/E" or "/L"
 * followed by another parameter takes that parameter as its path and skips it, and any other
 * parameter may name the tool. ProcessMainCommandLine either loads, or explores and then focuses
 * the tree and runs the tool, and it shows the invalid-path error itself.
 */
#include "gui/main/MainCommandLine.h"

#include "core/language/KZRWLang.h"
#include "platform/LosslessText.h"

namespace qm {

namespace {

// The whole parameter must match ignoring case, so "/a" matches "/A" but "/ab" does not.
bool IsSwitch(const QString& parameter, const char* name) {
    return parameter.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

ParamTool ToolOf(const QString& parameter) {
    if (IsSwitch(parameter, "/A")) return ParamTool::Analyzer;
    if (IsSwitch(parameter, "/F")) return ParamTool::FileLister;
    if (IsSwitch(parameter, "/X")) return ParamTool::ExportData;
    if (IsSwitch(parameter, "/P")) return ParamTool::PrintData;
    return ParamTool::None;
}

} // namespace

// Example: "/e", "/a", "/F" gives Explore with argument "/a" and tool FileLister, because "/a" is
// consumed as the path. Only the first /E or /L with an argument counts; a later one still
// consumes its parameter. A trailing "/E" with nothing after it is tested as a tool and matches
// none.
MainCommandLine ParseMainCommandLine(const QStringList& parameters) {
    MainCommandLine result;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QString& parameter = parameters[i];
        const bool explore = IsSwitch(parameter, "/E");
        if ((explore || IsSwitch(parameter, "/L")) && i + 1 < parameters.size()) {
            if (result.action == MainCommandLine::Action::None) {
                result.action = explore ? MainCommandLine::Action::Explore : MainCommandLine::Action::Load;
                result.argument = parameters[i + 1];
            }
            ++i; // the argument is a path, whatever it looks like
            continue;
        }
        if (result.tool == ParamTool::None) result.tool = ToolOf(parameter);
    }
    return result;
}

bool HasExploreOrLoadParam(const QStringList& parameters) {
    return ParseMainCommandLine(parameters).action != MainCommandLine::Action::None;
}

QString InvalidPathMessage(const QString& path) {
    return Translate(QStringLiteral("Invalid path in parameter:")) + Translate(QStringLiteral("\\n\\n")) +
           DisplayText(path);
}

QString InvalidPathCaption() {
    return Translate(QStringLiteral("Invalid Path"));
}

// A Load ignores any tool. The tool runs only after explorePath reports success, and
// kExploreParamCancelled falls to the default case with no message.
bool ProcessMainCommandLine(const QStringList& parameters, const MainCommandLineHooks& hooks) {
    const MainCommandLine line = ParseMainCommandLine(parameters);
    switch (line.action) {
    case MainCommandLine::Action::None:
        return false;
    case MainCommandLine::Action::Load:
        hooks.loadFiles(QStringList{line.argument});
        return true;
    case MainCommandLine::Action::Explore:
        break;
    }
    switch (hooks.explorePath(line.argument)) {
    case kExploreParamInvalidPath:
        hooks.showError(InvalidPathMessage(line.argument), InvalidPathCaption());
        break;
    case kExploreParamExplored:
        hooks.focusTree();
        if (line.tool != ParamTool::None) hooks.runTool(line.tool);
        break;
    default: // cancelled: the user knows
        break;
    }
    return true;
}

} // namespace qm

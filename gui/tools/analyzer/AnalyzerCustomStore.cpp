// The stored custom reports: string values "Ext0", "Ext1"... and "Type0", "Type1"... under
// the analyzer's "Report" key, each one report's definition (the store keeps text as UTF-8).
#include "core/items/MimeTypeName.h"
#include "core/settings/RegistryAccess.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "gui/tools/analyzer/AnalyzerCustomForm.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "platform/settings/Registry.h"

namespace qm {

namespace {

QString ReportKey() {
    return AnalyzerSettingsKey() + QStringLiteral("\\Report");
}

QString KindPrefix(bool isExt) {
    return isExt ? QStringLiteral("Ext") : QStringLiteral("Type");
}

// Whether a value name is the prefix and a position at or past `count` ("Ext12" for "Ext", 5).
bool IsStalePosition(const QString& valueName, const QString& prefix, int count) {
    if (!valueName.startsWith(prefix, Qt::CaseInsensitive)) return false;
    const QString digits = valueName.mid(prefix.size());
    bool number = false;
    const int position = digits.toInt(&number);
    return number && digits == QString::number(position) && position >= count;
}

} // namespace

void TAnalyzerCustomForm::LoadReports(bool isExt, TCustomReportList& list) {
    list.clear();
    WithRegistryKey(RegistryRoot::CurrentUser, ReportKey(), KeyAccess::Read, [&](TRegistry& registry) {
        const QString prefix = KindPrefix(isExt);
        for (int n = 0; registry.ValueExists(prefix + QString::number(n)); ++n) {
            const QString spec = registry.ReadString(prefix + QString::number(n));
            if (isExt)
                list.push_back(std::make_unique<TAnalyzerCusExtGroup>(spec));
            else
                list.push_back(std::make_unique<TAnalyzerCusTypeGroup>(spec));
        }
    });
}

void TAnalyzerCustomForm::SaveReports(bool isExt, const TCustomReportList& list) {
    WithRegistryKey(RegistryRoot::CurrentUser, ReportKey(), KeyAccess::Write, [&](TRegistry& registry) {
        const QString prefix = KindPrefix(isExt);
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i)
            registry.WriteString(prefix + QString::number(i), list[static_cast<size_t>(i)]->GetSpec());
        for (const QString& name : registry.GetValueNames())
            if (IsStalePosition(name, prefix, count)) registry.DeleteValue(name);
    });
}

// The default type report counts programs, libraries, text, web pages and help by the names
// this system's lists give them: the MIME database's descriptions of shell scripts, shared
// libraries, plain text, HTML and manual pages. A type the database does not know is left out.
QString TAnalyzerCustomForm::DefaultReportSpec(bool isExt) {
    if (isExt) return JoinReportSpec(QStringLiteral("Default"), {".JPG", ".EXE", ".DLL", ".MP3", ".DOC"});
    QStringList items;
    for (const char* extension : {"sh", "so", "txt", "html", "1"})
        if (const QString name = TypeNameForExtension(QString::fromLatin1(extension)); !name.isEmpty())
            items << name;
    return JoinReportSpec(QStringLiteral("Default"), items);
}

} // namespace qm

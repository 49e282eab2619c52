/*
 * Turns a file operation's report into one error message. It picks out the refused and failed
 * entries and heads the text with a count line worded for the operation kind. It then lists up to
 * twenty entries as path and reason, and sums up the rest in a closing line. ShowFailures shows
 * that text in an error box only when it is not empty.
 */
#include "gui/list/FileOpFailures.h"

#include "core/language/KZRWLang.h"
#include "core/ui/MessageKinds.h"
#include "gui/list/ItemFileSteps.h"
#include "platform/Process.h"

#include <QFile>

namespace qm {

namespace {

// More failed entries than this are summed up in one last line.
constexpr size_t kListedAtMost = 20;

struct KindTexts {
    const char* one;
    const char* many;
};

KindTexts TextsOf(FileOpKind kind) {
    switch (kind) {
    case FileOpKind::Trash:
        return {"1 item could not be moved to the trash:", "%d items could not be moved to the trash:"};
    case FileOpKind::Delete:
        return {"1 item could not be deleted:", "%d items could not be deleted:"};
    case FileOpKind::Copy:
        return {"1 item could not be copied:", "%d items could not be copied:"};
    case FileOpKind::Move:
        return {"1 item could not be moved:", "%d items could not be moved:"};
    }
    // Reached only for a value outside the four kinds.
    return {"", ""};
}

QString CountText(size_t count, const char* one, const char* many) {
    // A count of exactly one gets the singular text; any other count, zero included, goes through
    // the %d form.
    if (count == 1) return Translate(QString::fromLatin1(one));
    return TranslateFormat(QString::fromLatin1(many), {static_cast<int>(count)});
}

} // namespace

std::vector<const FileOpEntry*> FailedEntries(const FileOpReport& report) {
    std::vector<const FileOpEntry*> failed;
    // The pointers point into report.entries, so they stay valid only while the report lives and
    // its vector is not changed.
    for (const FileOpEntry& entry : report.entries)
        if (entry.status == FileOpStatus::Refused || entry.status == FileOpStatus::Failed)
            failed.push_back(&entry);
    return failed;
}

// The order of preference is the entry's own message, then the system text of its nonzero error
// code, then a generic text.
QString FailureReason(const FileOpEntry& entry) {
    if (!entry.message.isEmpty()) return entry.message;
    if (entry.error != 0) return QString::fromStdString(ErrorText(entry.error));
    return Translate(QStringLiteral("Unknown error."));
}

QString FailureText(const FileOpReport& report, FileOpKind kind) {
    const std::vector<const FileOpEntry*> failed = FailedEntries(report);
    if (failed.empty()) return {};
    const KindTexts texts = TextsOf(kind);
    QString text = CountText(failed.size(), texts.one, texts.many);
    for (size_t i = 0; i < failed.size() && i < kListedAtMost; ++i)
        text += QLatin1Char('\n') + QFile::decodeName(failed[i]->source) + QStringLiteral(": ") +
                FailureReason(*failed[i]);
    // For example, 23 failures list the first 20 and end with "and 3 more."; exactly 20 failures
    // list them all with no closing line.
    if (failed.size() > kListedAtMost)
        text += QLatin1Char('\n') + CountText(failed.size() - kListedAtMost, "and 1 more.", "and %d more.");
    return text;
}

void ShowFailures(const FileOpReport& report, FileOpKind kind) {
    const QString text = FailureText(report, kind);
    if (!text.isEmpty()) AskUser(text, Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
}

} // namespace qm

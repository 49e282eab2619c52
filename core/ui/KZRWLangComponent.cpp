#include "core/ui/KZRWLangComponent.h"

#include <QEvent>
#include <QMetaProperty>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace qm {

namespace {

QWidget* CheckedOwner(QWidget* owner) {
    if (!owner) throw ELangComponentError("AOwner cannot be nil on TKZRWLang.Create!");
    if (owner->findChild<TKZRWLang*>(QString(), Qt::FindDirectChildrenOnly))
        throw ELangComponentError("Only one TKZRWLang component per Form/DataModule allowed!");
    return owner;
}

bool HasProperty(const QObject* target, const char* name) {
    return target->metaObject()->indexOfProperty(name) >= 0;
}

// A page of a tab widget shows its caption as the tab's text.
bool SetTabCaption(QObject* target, const QString& value) {
    auto* page = qobject_cast<QWidget*>(target);
    auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    const int index = tabs ? tabs->indexOf(page) : -1;
    if (index < 0) return false;
    tabs->setTabText(index, value);
    return true;
}

// The Qt property that shows a stored property: Caption is a window's title, a group's or
// menu's title or a control's text; Hint the tool tip; Title a dialog's window title. Other
// names are looked up as they are and with a lower-case first letter.
QByteArray QtPropertyName(const QObject* target, const QString& property, bool isForm) {
    if (property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) {
        if (isForm) return "windowTitle";
        for (const char* name : {"title", "text", "caption", "windowTitle"})
            if (HasProperty(target, name)) return name;
        return {};
    }
    if (property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0) return "toolTip";
    if (property.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0) return "windowTitle";
    const QByteArray exact = property.toUtf8();
    if (HasProperty(target, exact.constData())) return exact;
    QString lower = property;
    if (!lower.isEmpty()) lower[0] = lower[0].toLower();
    return lower.toUtf8();
}

} // namespace

QString LangFormClassName(const QObject* form) {
    const QString name = QString::fromLatin1(form->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

bool SetLangProperty(QObject* target, const QString& property, const QString& value, bool isForm) {
    if (!isForm && property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0 &&
        SetTabCaption(target, value))
        return true;
    const QByteArray name = QtPropertyName(target, property, isForm);
    const int index = name.isEmpty() ? -1 : target->metaObject()->indexOfProperty(name.constData());
    if (index < 0) return false;
    const QMetaProperty meta = target->metaObject()->property(index);
    if (!meta.isWritable()) return false;
    // Byte-string properties carry UTF-8 in this program.
    if (meta.metaType().id() == QMetaType::QByteArray) return meta.write(target, value.toUtf8());
    return meta.write(target, value);
}

TKZRWLang::TKZRWLang(QWidget* owner) : QObject(CheckedOwner(owner)), FOwner(owner) {
    owner->installEventFilter(this);
    if (MainLang) MainLang->RegisterLang(this);
}

TKZRWLang::~TKZRWLang() {
    if (MainLang) MainLang->UnregisterLang(this);
}

void TKZRWLang::ApplyLanguage() {
    if (MainLang) {
        const QString formClass = LangFormClassName(FOwner);
        auto applyTo = [&](QObject* target, const QString& component, bool isForm) {
            const TLangPropertyLines* lines = MainLang->FindProperties(formClass, component);
            if (!lines) return;
            // Copied: a property change may run code that changes the tables.
            const TLangPropertyLines copy = *lines;
            for (auto line = copy.crbegin(); line != copy.crend(); ++line)
                if (!line->Name.isEmpty() && !line->Value.isEmpty())
                    SetLangProperty(target, line->Name, ReplaceLineBreaks(line->Value), isForm);
        };
        const QList<QObject*> components = FOwner->findChildren<QObject*>();
        for (auto it = components.crbegin(); it != components.crend(); ++it)
            if (*it != this && !(*it)->objectName().isEmpty()) applyTo(*it, (*it)->objectName(), false);
        applyTo(FOwner, QStringLiteral("nil"), true);
    }
    if (OnInitLanguage) OnInitLanguage();
}

bool TKZRWLang::eventFilter(QObject* watched, QEvent* event) {
    // A form polishes once, after it was built and before it first shows: its "loaded" moment.
    if (watched == FOwner && event->type() == QEvent::Polish) {
        try {
            ApplyLanguage();
        } catch (const std::exception& error) {
            qWarning("Applying the language failed: %s", error.what());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace qm

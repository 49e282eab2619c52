// The translation component of a form: one per window, a child of it, registered with
// MainLang. It puts the stored window texts of its form class on the form and its named
// children (Caption, Hint, Title mapped onto the Qt properties), when the form is first
// polished and whenever the language is applied again.
#pragma once

#include "core/language/KZRWLang.h"

#include <QObject>

#include <functional>
#include <stdexcept>

class QWidget;

namespace qm {

class ELangComponentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TKZRWLang : public QObject, public LangApplier {
    Q_OBJECT
  public:
    // Throws ELangComponentError for a null owner or an owner that already has one.
    explicit TKZRWLang(QWidget* owner);
    ~TKZRWLang() override;

    void ApplyLanguage() override;

    // Called after the stored texts were applied: forms translate the rest here.
    std::function<void()> OnInitLanguage;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* FOwner;
};

// The class name under which a form's texts are stored: its class without namespaces.
QString LangFormClassName(const QObject* form);

// Sets one stored text on an object; false when it has no such property.
bool SetLangProperty(QObject* target, const QString& property, const QString& value, bool isForm);

} // namespace qm

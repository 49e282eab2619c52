// One user-interface font name for every window. Each window holds one TKZRFont (a child
// object of it); the process-wide TKZRMainFont (`MainFont`) keeps the name and every living
// component, and re-applies the name to every window when it changes. TKZRFontConfigure is
// the entry through which the settings object reads and sets the name.
#pragma once

#include "core/settings/FontHook.h"

#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

class QWidget;

namespace qm {

class EFontComponentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TKZRFont;

class TKZRMainFont {
  public:
    // Starts with the default name.
    TKZRMainFont();
    ~TKZRMainFont();
    TKZRMainFont(const TKZRMainFont&) = delete;
    TKZRMainFont& operator=(const TKZRMainFont&) = delete;

    const QString& FontName() const { return FFontName; }
    // A changed name (the default for an empty one) is applied to every registered window,
    // the last registered first.
    void SetFontName(const QString& name);

    void Register(TKZRFont* component);
    void Unregister(TKZRFont* component);
    const std::vector<TKZRFont*>& Components() const { return FComponents; }

  private:
    QString FFontName;
    std::vector<TKZRFont*> FComponents;
};

// Created second by the GUI programs' start-up routine; null before and after.
extern TKZRMainFont* MainFont;

class TKZRFont : public QObject {
    Q_OBJECT
  public:
    // Throws EFontComponentError for a null owner or an owner that already holds one.
    explicit TKZRFont(QWidget* owner);
    ~TKZRFont() override;

    // Applies the font name to the owner and its widgets (not to child windows, which
    // carry their own component), then runs OnChangeFont.
    void UpdateFonts();

    bool AutoUpdate = true;
    std::function<void()> OnChangeFont;

  private:
    QWidget* FOwner;
};

// How much wider than the 8-point font the windows were designed with the windows' font
// draws digits (at least 1): the factor pixel widths of that design need to fit their texts.
double DesignWidthScale();

// The settings object's way to the font; installed as `FontConfigure` at start-up.
class TKZRFontConfigure : public IFontConfigure {
  public:
    void SetFontName(const QString& name) override;
    // MainFont's name, "" without MainFont.
    QString GetFontName() const override;
    // The desktop's own user-interface font family ("" before the application exists).
    static QString GetDefaultFontName();
};

} // namespace qm

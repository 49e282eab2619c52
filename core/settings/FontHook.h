// The user-interface font belongs to the window code; the settings object reaches it through
// this interface, which a GUI program installs at start-up. Without one (tests, console
// programs) only the stored font name counts.
#pragma once

#include <QString>

namespace qm {

class IFontConfigure {
  public:
    virtual ~IFontConfigure() = default;
    // Makes the name the font of every window (an empty name: the default font).
    virtual void SetFontName(const QString& name) = 0;
    virtual QString GetFontName() const = 0;
};

// Set and cleared by the GUI program's start-up routine; null otherwise. Not owned.
extern IFontConfigure* FontConfigure;

} // namespace qm

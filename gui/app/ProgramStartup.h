// The start-up routine of the window programs: creates the process-wide objects in their
// fixed order and frees them in the reverse order. Under "/INSTALL" only the translation
// tables and the font exist, so that the installation steps run without a display.
#pragma once

#include "core/startup/SingletonStack.h"

#include <QStringList>

namespace qm {

class TProgramSingletons {
  public:
    // parameters: the command line without the program name. Needs the application object
    // unless it is an installation run.
    explicit TProgramSingletons(const QStringList& parameters);

    TSingletonStack& Stack() { return FStack; }

  private:
    void CreateAll(const QStringList& parameters);

    TSingletonStack FStack;
};

} // namespace qm

// The busy cursor over the whole program for the lifetime of the object, taken back on every
// way out of a scope.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace qm {

class BusyCursor {
  public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace qm

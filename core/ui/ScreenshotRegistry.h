// The windows that `make screenshots` pictures besides the program's open top-level windows:
// each entry names a window and builds it over the main window. A program lists its entries
// in one function (see gui/screenshots/ScreenshotWindows.cpp); adding a window is one line there.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace qm {

class TScreenshotRegistry {
  public:
    // Builds the window, not yet shown; parent: the program's main window (may be null).
    using Factory = std::function<std::unique_ptr<QWidget>(QWidget* parent)>;

    struct Entry {
        QString name; // the PNG's name without ".png"
        Factory factory;
    };

    void Add(const QString& name, Factory factory) { FEntries.push_back({name, std::move(factory)}); }
    // A window whose constructor takes its parent: Add<TFooForm>("FooForm").
    template <class Window> void Add(const QString& name) {
        Add(name,
            [](QWidget* parent) -> std::unique_ptr<QWidget> { return std::make_unique<Window>(parent); });
    }
    const std::vector<Entry>& Entries() const { return FEntries; }

  private:
    std::vector<Entry> FEntries;
};

} // namespace qm

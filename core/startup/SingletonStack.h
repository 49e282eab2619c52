// The process-wide objects of a program, created in order by its start-up routine and freed
// in the reverse order when the stack goes (or FreeAll runs). Each one is published through
// its global pointer while it lives; the pointer is null before and after.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qm {

class TSingletonStack {
  public:
    TSingletonStack() = default;
    ~TSingletonStack() { FreeAll(); }
    TSingletonStack(const TSingletonStack&) = delete;
    TSingletonStack& operator=(const TSingletonStack&) = delete;

    // Creates a T from the arguments and sets the global to it until it is freed.
    template <class T, class... Args> T* Create(const QString& name, T*& global, Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        global = object.get();
        T** where = &global;
        Push(name, [object, where]() mutable {
            *where = nullptr;
            object.reset();
        });
        return global;
    }
    // Records a step whose teardown frees what it set up (may be empty).
    void Push(const QString& name, std::function<void()> teardown) {
        FEntries.push_back({name, std::move(teardown)});
    }

    // Frees everything, the last created first; a second call does nothing.
    void FreeAll();

    // The names in creation order (of what is still alive).
    QStringList Names() const;
    // Told each name as it is freed (tests watch the order).
    std::function<void(const QString& name)> OnFree;

  private:
    struct Entry {
        QString name;
        std::function<void()> teardown;
    };
    std::vector<Entry> FEntries;
};

} // namespace qm

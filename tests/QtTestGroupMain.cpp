// The main of a test folder's Qt Test program: `program Class [Qt Test options...]` runs the
// one class, and gives it the command line without the class name, as its own program had it.

#include "QtTestRegistry.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace qm::test {
namespace {

std::map<std::string, QtTestRunner>& Registry() {
    // Filled while the program's files are initialised, before main.
    static std::map<std::string, QtTestRunner> registry;
    return registry;
}

} // namespace

bool RegisterQtTest(const char* name, QtTestRunner run) {
    if (Registry().emplace(name, run).second) return true;
    std::fprintf(stderr, "Qt Test class %s is registered twice\n", name);
    return false;
}

QtTestRunner FindQtTest(const char* name) {
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

QStringList QtTestNames() {
    QStringList names;
    for (const auto& [name, run] : Registry()) names << QString::fromStdString(name);
    return names;
}

} // namespace qm::test

int main(int argc, char** argv) {
    const qm::test::QtTestRunner run = argc > 1 ? qm::test::FindQtTest(argv[1]) : nullptr;
    if (run == nullptr) {
        if (argc > 1) std::fprintf(stderr, "No test class %s\n", argv[1]);
        std::fprintf(stderr, "Usage: %s <class> [Qt Test options]\nClasses:\n", argc > 0 ? argv[0] : "test");
        for (const QString& name : qm::test::QtTestNames()) std::fprintf(stderr, "  %s\n", qPrintable(name));
        return 2;
    }
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    return run(argc - 1, args.data());
}

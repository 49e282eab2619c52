// Shared set-up for item tests: the process-wide tables items refer to, and a scratch
// folder that is removed afterwards.
#pragma once

#include "ChildWait.h"
#include "core/items/IconManager.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace qm {

// Installs fresh type, owner and icon tables as the process-wide TypeList, OwnerList and
// IconManager for one scope, with the default icons loaded. The destructor clears the globals
// before the members are destroyed, so no global is left pointing at a freed table.
class ItemTables {
  public:
    ItemTables() {
        FTypes = std::make_unique<TTypeList>();
        FOwners = std::make_unique<TOwnerList>();
        FIcons = std::make_unique<TIconManager>();
        TypeList = FTypes.get();
        OwnerList = FOwners.get();
        IconManager = FIcons.get();
        IconManager->LoadDefaultIcons();
    }
    ~ItemTables() {
        IconManager = nullptr;
        OwnerList = nullptr;
        TypeList = nullptr;
    }

  private:
    std::unique_ptr<TTypeList> FTypes;
    std::unique_ptr<TOwnerList> FOwners;
    std::unique_ptr<TIconManager> FIcons;
};

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qmtest-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, which is why the pattern must be a writable buffer
        // and not a literal.
        FPath = mkdtemp(pattern.data());
        // mkdtemp creates the folder readable only by its owner; this widens it to 0755.
        std::filesystem::permissions(FPath, std::filesystem::perms(0755));
    }
    ~ScratchFolder() {
        // rm copes with trees deeper than the descriptor limit.
        const pid_t pid = fork();
        if (pid == 0) {
            // If exec fails, the child leaves through _exit with 127, so it runs no destructors of
            // the parent's objects.
            execlp("rm", "rm", "-rf", "--", FPath.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid > 0) qm::test::WaitForChildOrKill(pid);
    }
    const std::string& Path() const { return FPath; }

  private:
    std::string FPath;
};

} // namespace qm

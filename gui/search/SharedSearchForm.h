// A search dialog that several windows read (a lister, the listers and analyzers it opens):
// each holds a reference, and the dialog goes with the last of them (TSearchForm::CreateShared).
#pragma once

#include <memory>

namespace qm {

class TSearchForm;
using SharedSearchForm = std::shared_ptr<TSearchForm>;

} // namespace qm

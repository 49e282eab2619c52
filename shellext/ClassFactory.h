// The class factory of the context-menu object: a new object per request.
#pragma once

#include "shellext/ComObject.h"

namespace qm {

class TQMPClassFactory final : public ComObject<com::IClassFactory> {
  public:
    com::HRESULT QueryInterface(const com::GUID& iid, void** object) override;
    com::HRESULT CreateInstance(com::IUnknown* outer, const com::GUID& iid, void** object) override;
    com::HRESULT LockServer(bool lock) override;

  private:
    ~TQMPClassFactory() override = default; // released, never deleted
};

} // namespace qm

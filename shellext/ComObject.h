// The base of the extension's objects: one reference count for all the interfaces an object
// implements, the object deleted with its last reference, and every live object counted so
// the library is not unloaded under it.
#pragma once

#include "shellext/ComTypes.h"
#include "shellext/ServerLocks.h"

#include <atomic>
#include <new>

namespace qm {

template <typename... Interfaces> class ComObject : public Interfaces... {
  public:
    ComObject() { ObjectCreated(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    uint32_t AddRef() override { return ++FReferences; }
    uint32_t Release() override {
        const uint32_t left = --FReferences;
        if (left == 0) delete this;
        return left;
    }

  protected:
    virtual ~ComObject() { ObjectDestroyed(); }

    // Hands out `face` (this object seen as one of its interfaces) with a new reference.
    com::HRESULT Give(void* face, void** object) {
        *object = face;
        AddRef();
        return com::S_OK;
    }

  private:
    std::atomic<uint32_t> FReferences{1};
};

// Runs `body` and gives its result; an exception becomes a failure code, since no exception
// may leave the library (its host may not even be written in C++).
template <typename Body> com::HRESULT GuardedCall(Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return com::E_OUTOFMEMORY;
    } catch (...) {
        return com::E_FAIL;
    }
}

} // namespace qm

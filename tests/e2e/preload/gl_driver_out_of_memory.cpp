// Put in LD_PRELOAD by the end-to-end tests: the GL driver runs out of
// memory as it compiles its first shader, at the program's first draw, as
// under an address-space limit. Every IR value that its compiler (LLVM)
// makes asks operator new for memory, which throws std::bad_alloc where no
// code of theirs catches it; every other caller gets its memory as usual,
// from the operator new that comes next.
#include <dlfcn.h>

#include <cstddef>
#include <cstring>
#include <new>

namespace {

using OperatorNew = void* (*)(std::size_t);

// Whether the caller is one of LLVM's llvm::User::operator new.
bool makesAnIrValue(const void* caller) {
  Dl_info info;
  if (dladdr(caller, &info) == 0 || !info.dli_sname) return false;
  return std::strncmp(info.dli_sname, "_ZN4llvm4Usernw", std::strlen("_ZN4llvm4Usernw")) == 0;
}

}  // namespace

void* operator new(std::size_t size) {
  if (makesAnIrValue(__builtin_return_address(0))) throw std::bad_alloc();
  static const OperatorNew next = reinterpret_cast<OperatorNew>(dlsym(RTLD_NEXT, "_Znwm"));
  if (!next) throw std::bad_alloc();
  return next(size);
}

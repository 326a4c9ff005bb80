#pragma once

#include <cstdio>
#include <cstring>
#include <dlfcn.h>

// What every interposed fontconfig function needs: fontconfig's own definition, and whether
// the caller is Qt's GUI library (told by the return address), the only caller it changes.

template <typename Function>
Function FontconfigsOwn(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

inline bool CalledFromQtGui(void *returnAddress)
{
    Dl_info info;
    if (dladdr(returnAddress, &info) == 0 || !info.dli_fname)
        return false;
    const char *slash = std::strrchr(info.dli_fname, '/');
    return std::strncmp(slash ? slash + 1 : info.dli_fname, "libQt6Gui.so", 12) == 0;
}

// A release DLL with a load configuration that holds neither a /GS cookie
// nor a SafeSEH table, and an exception handler the image does not declare
// (linked with /safeseh:no): check-dll.sh must name both missing protections.
#include <windows.h>

extern "C" const IMAGE_LOAD_CONFIG_DIRECTORY32 _load_config_used = {
    sizeof(IMAGE_LOAD_CONFIG_DIRECTORY32)};

// The handler __try registers; never called.
extern "C" int __cdecl _except_handler3(void *, void *, void *, void *) { return 1; }

static int handle() { return EXCEPTION_EXECUTE_HANDLER; }

extern "C" __declspec(dllexport) int InitModule(int (*f)())
{
    __try {
        return f();
    } __except (handle()) {
        return -1;
    }
}

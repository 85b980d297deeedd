# The release DLL: the module in the ABI of the simulator and the payload
# library (Microsoft's), built on Debian with LLVM: clang-cl for
# i686-pc-windows-msvc, lld-link, llvm-rc and llvm-dlltool. There are no
# Microsoft headers or libraries here: mingw-w64's headers stand for the
# Windows SDK's, and src/release for the parts of the C/C++ runtime that a
# Visual Studio build links statically (cmake/ReleaseDll.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR X86)

set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_MT "")
# Nothing links during the compiler checks: there is no runtime to link yet.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# No /MD or /MT: the module names its runtime itself, and no default
# libraries: every import comes from the derived lists.
set(CMAKE_MSVC_RUNTIME_LIBRARY "")
set(CMAKE_C_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)

set(PALVANE_MINGW_INCLUDE /usr/share/mingw-w64/include CACHE PATH
    "mingw-w64's Windows headers (Debian package mingw-w64-common)")
set(PALVANE_MINGW_LIB /usr/i686-w64-mingw32/lib CACHE PATH
    "mingw-w64's import libraries, where the derivation finds which DLL has a function")

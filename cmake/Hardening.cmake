# Hardening on by default, as distributions build: stack protector, stack
# clash protection, fortified libc calls (they need the optimiser, so not in
# Debug builds), control-flow protection where the target has it, a
# position-independent program, and relocations read-only and bound at start.
# Flags a packager passes (dpkg-buildflags) come on top and win.
option(TARVELLO_HARDENING "Build with the usual hardening flags" ON)
if(NOT TARVELLO_HARDENING)
  return()
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "TARVELLO_HAS${flag}" var)
  check_cxx_compiler_flag(${flag} ${var})
  if(${var})
    add_compile_options(${flag})
  endif()
endforeach()
# The sanitizers intercept the same calls that fortify checks.
if(NOT TARVELLO_SANITIZE AND NOT TARVELLO_FUZZ)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

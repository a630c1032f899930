# The core in WebAssembly: configured by scripts/wasm-tests.sh (make wasm-test)
# with Debian's emscripten, `emcmake cmake -S . -B build-wasm`. Builds the core
# libraries and their GoogleTest suites against the libraries that
# scripts/install-wasm-deps.sh built from Debian's sources, and runs each suite
# under node through CTest. No emscripten port is used (they download).

set(BIDSIM_WASM_DEPS "${PROJECT_SOURCE_DIR}/build-wasm/deps/prefix" CACHE PATH
    "The libraries built for WebAssembly by scripts/install-wasm-deps.sh")
if(NOT EXISTS "${BIDSIM_WASM_DEPS}/lib/libzip.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${BIDSIM_WASM_DEPS}: run scripts/install-wasm-deps.sh")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${BIDSIM_WASM_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${BIDSIM_WASM_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

foreach(option BIDSIM_GUI BIDSIM_BENCH BIDSIM_FUZZ BIDSIM_SANITIZE BIDSIM_FAST_LINK)
  set(${option} OFF CACHE BOOL "" FORCE)
endforeach()

# Debian's emscripten finds its JavaScript tools' module (acorn) in Debian's
# node folder, which a node from elsewhere does not search: every compile and
# link gets it (through ccache when there is one).
find_program(BIDSIM_CCACHE ccache)
set(launcher env NODE_PATH=/usr/share/nodejs)
if(BIDSIM_CCACHE)
  list(APPEND launcher ${BIDSIM_CCACHE})
endif()
set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# The core throws and catches its errors: emscripten's JavaScript-based
# exceptions (Debian's emscripten has no libc++ built for wasm exceptions).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB
                 # Tests read their fixtures and write temporary files through
                 # node's own file system, and instantiate the module at once
                 # (an asynchronous start would fetch the .wasm as a URL, which
                 # node 18 and later refuse for a path).
                 -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
set(CMAKE_CROSSCOMPILING_EMULATOR node CACHE FILEPATH "Runs a WebAssembly test" FORCE)

# Tests check exact numbers against Boost.Multiprecision, header-only: the
# headers of Debian's libboost-dev serve every target, without the rest of the
# machine's /usr/include.
if(BIDSIM_TESTS)
  if(NOT EXISTS /usr/include/boost/multiprecision/cpp_int.hpp)
    message(FATAL_ERROR "The tests need Boost's headers: apt-get install libboost-dev")
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/header-only)
  file(CREATE_LINK /usr/include/boost ${CMAKE_BINARY_DIR}/header-only/boost SYMBOLIC)
  include_directories(SYSTEM ${CMAKE_BINARY_DIR}/header-only)
endif()

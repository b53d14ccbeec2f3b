# libFuzzer harnesses for the loaders (tests/fuzz). Off by default and never part of the presets;
# they need clang and its fuzzer runtime (clang, libclang-rt-14-dev). scripts/fuzz.sh configures
#   cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVANE_FUZZ=ON
# builds it and runs every harness for a given number of minutes.
option(ORVANE_FUZZ "Build the libFuzzer harnesses of the loaders (clang only)" OFF)
if(ORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ORVANE_FUZZ needs clang: -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Everything is built with coverage for the fuzzer and with the sanitizers; only the harnesses link
  # the fuzzer's main.
  # clang 14 cannot emit the function-type check for coroutines ("Cannot represent a difference across
  # sections"), so that one check of the undefined-behaviour set is left out.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/../tests/fuzz ${CMAKE_BINARY_DIR}/fuzz)
endif()

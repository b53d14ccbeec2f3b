# What keeps a build from a clean tree short (CI builds two of them on as few as 2 cores):
#  - precompiled headers: the heavy library headers are parsed once per build, not once per file;
#  - unity batches (ORVANE_UNITY_BUILD, on in the test presets): a few of our files compiled as one, so
#    our own headers are parsed once per batch as well; a batch stays small so that a one-file change
#    recompiles little;
#  - ccache for rebuilds, when it is installed (never required; ORVANE_CCACHE=OFF turns it off).

set(ORVANE_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <vector>
  <nlohmann/json.hpp> <fmt/format.h> <spdlog/spdlog.h>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)

option(ORVANE_UNITY_BUILD "Compile our sources in small batches (faster builds from a clean tree)" OFF)
set(ORVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Files per unity batch")
if(ORVANE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ORVANE_UNITY_BATCH_SIZE})
  # In a batch every file but the batch's own counts as a header, so g++ flags a class that holds a type
  # from its own file's anonymous namespace; alone each file is fine.
  add_compile_options(-Wno-subobject-linkage)
endif()

# Files that keep helpers of the same name at file scope as a neighbour (a `State` of their own, say) are
# compiled alone: `orvane_unity_alone(<target> <file>...)`.
function(orvane_unity_alone target)
  get_target_property(dir ${target} SOURCE_DIR)
  list(TRANSFORM ARGN PREPEND "${dir}/")
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

option(ORVANE_CCACHE "Compile through ccache when it is installed" ON)
if(ORVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ORVANE_CCACHE_PROGRAM ccache)
  if(ORVANE_CCACHE_PROGRAM)
    # Precompiled headers are cacheable only with these sloppiness settings; paths are taken relative
    # to the source folder, so another clone of the same code finds the same entries.
    set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
                 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                 ${ORVANE_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  endif()
endif()

# The libraries of the WebAssembly build. Debian's binary packages cannot be linked into
# WebAssembly, so SDL2, Bullet, Recast/Detour, Dear ImGui and SQLite are built from their
# pinned upstream releases (the same versions as the desktop's Debian packages, SQLite aside).
# With internet access they are fetched; ZV_THIRD_PARTY_DIR (or one
# FETCHCONTENT_SOURCE_DIR_<NAME> each) takes them from unpacked folders instead. glm, fmt and
# stb are header-only and come from Debian's packages. Each library ends up under the target
# name the desktop build finds it by, so the modules' CMakeLists stay the same for both.
include(FetchContent)

set(ZV_THIRD_PARTY_DIR "" CACHE PATH
    "Folder with the unpacked releases (SDL2-2.26.5, bullet3-3.24, ...); empty: fetch them")
if(ZV_THIRD_PARTY_DIR)
  set(FETCHCONTENT_FULLY_DISCONNECTED ON CACHE BOOL "" FORCE)
  foreach(pair SDL2:SDL2-2.26.5 BULLET3:bullet3-3.24 RECASTNAVIGATION:recastnavigation-1.5.1
               IMGUI:imgui-1.86 SQLITE:sqlite-amalgamation-3.49.2)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 name)
    list(GET pair 1 folder)
    if(NOT FETCHCONTENT_SOURCE_DIR_${name})
      set(FETCHCONTENT_SOURCE_DIR_${name} "${ZV_THIRD_PARTY_DIR}/${folder}" CACHE PATH "" FORCE)
    endif()
  endforeach()
endif()

FetchContent_Declare(SDL2 GIT_REPOSITORY https://github.com/libsdl-org/SDL.git
                     GIT_TAG release-2.26.5 GIT_SHALLOW TRUE)
FetchContent_Declare(bullet3 GIT_REPOSITORY https://github.com/bulletphysics/bullet3.git
                     GIT_TAG 3.24 GIT_SHALLOW TRUE)
FetchContent_Declare(recastnavigation
                     GIT_REPOSITORY https://github.com/recastnavigation/recastnavigation.git
                     GIT_TAG 1.5.1 GIT_SHALLOW TRUE)
FetchContent_Declare(imgui GIT_REPOSITORY https://github.com/ocornut/imgui.git
                     GIT_TAG v1.86 GIT_SHALLOW TRUE)
FetchContent_Declare(sqlite URL https://www.sqlite.org/2025/sqlite-amalgamation-3490200.zip)

# Third-party code is built with its own warnings, never as errors.
set(ZV_THIRD_PARTY_OPTIONS -w -O3)

# SDL2: window, input, touch and the WebGL context (its own CMake project).
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL_TESTS OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(SDL2)

# The rest are populated only and built here, so a fetched release and a partial local
# folder build alike.
foreach(name bullet3 recastnavigation imgui sqlite)
  FetchContent_GetProperties(${name})
  if(NOT ${name}_POPULATED)
    FetchContent_Populate(${name})
  endif()
endforeach()

# Bullet: the three libraries the game links, built from their own CMakeLists.
set(BULLET_PHYSICS_SOURCE_DIR ${bullet3_SOURCE_DIR})
file(STRINGS ${bullet3_SOURCE_DIR}/VERSION BULLET_VERSION LIMIT_COUNT 1)
foreach(lib LinearMath BulletCollision BulletDynamics)
  add_subdirectory(${bullet3_SOURCE_DIR}/src/${lib} ${bullet3_BINARY_DIR}/${lib} EXCLUDE_FROM_ALL)
  target_compile_options(${lib} PRIVATE ${ZV_THIRD_PARTY_OPTIONS})
endforeach()
add_library(PkgConfig::BULLET INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::BULLET INTERFACE ${bullet3_SOURCE_DIR}/src)
target_link_libraries(PkgConfig::BULLET INTERFACE BulletDynamics BulletCollision LinearMath)

# Recast, Detour and Detour's crowd: three static libraries (nav/ finds them by these names).
foreach(lib Recast Detour DetourCrowd)
  file(GLOB sources ${recastnavigation_SOURCE_DIR}/${lib}/Source/*.cpp)
  add_library(zv_web_${lib} STATIC ${sources})
  target_include_directories(zv_web_${lib} PUBLIC ${recastnavigation_SOURCE_DIR}/${lib}/Include)
  target_compile_options(zv_web_${lib} PRIVATE ${ZV_THIRD_PARTY_OPTIONS})
endforeach()
target_link_libraries(zv_web_DetourCrowd PUBLIC zv_web_Detour)
set(ZV_RECAST_LIB zv_web_Recast CACHE STRING "" FORCE)
set(ZV_DETOUR_LIB zv_web_Detour CACHE STRING "" FORCE)
set(ZV_DETOUR_CROWD_LIB zv_web_DetourCrowd CACHE STRING "" FORCE)
set(ZV_RECAST_INCLUDE ${recastnavigation_SOURCE_DIR}/Recast/Include
    ${recastnavigation_SOURCE_DIR}/Detour/Include ${recastnavigation_SOURCE_DIR}/DetourCrowd/Include
    CACHE STRING "" FORCE)

# Dear ImGui with its SDL2 backend and its OpenGL backend on OpenGL ES 3 (WebGL 2).
add_library(zv_web_imgui STATIC
  ${imgui_SOURCE_DIR}/imgui.cpp ${imgui_SOURCE_DIR}/imgui_draw.cpp
  ${imgui_SOURCE_DIR}/imgui_tables.cpp ${imgui_SOURCE_DIR}/imgui_widgets.cpp
  ${imgui_SOURCE_DIR}/backends/imgui_impl_sdl.cpp ${imgui_SOURCE_DIR}/backends/imgui_impl_opengl3.cpp)
target_include_directories(zv_web_imgui PUBLIC ${imgui_SOURCE_DIR})
target_compile_definitions(zv_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(zv_web_imgui PRIVATE ${ZV_THIRD_PARTY_OPTIONS})
target_link_libraries(zv_web_imgui PUBLIC SDL2::SDL2)
add_library(PkgConfig::ZV_IMGUI INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::ZV_IMGUI INTERFACE zv_web_imgui)
add_library(PkgConfig::ZV_WINDOW_IMGUI INTERFACE IMPORTED GLOBAL)
target_link_libraries(PkgConfig::ZV_WINDOW_IMGUI INTERFACE zv_web_imgui)

# SQLite: one thread, no extension loading.
add_library(zv_web_sqlite STATIC ${sqlite_SOURCE_DIR}/sqlite3.c)
target_include_directories(zv_web_sqlite PUBLIC ${sqlite_SOURCE_DIR})
target_compile_definitions(zv_web_sqlite PRIVATE SQLITE_OMIT_LOAD_EXTENSION SQLITE_THREADSAFE=0)
target_compile_options(zv_web_sqlite PRIVATE ${ZV_THIRD_PARTY_OPTIONS})
add_library(SQLite::SQLite3 INTERFACE IMPORTED GLOBAL)
target_link_libraries(SQLite::SQLite3 INTERFACE zv_web_sqlite)

# Emscripten's own OpenAL (on Web Audio); there are no threads in this build.
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Header-only libraries from Debian's packages. Only their own folders are put on the include
# path (links in the build tree), never all of /usr/include.
set(ZV_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${ZV_WEB_HEADERS}/GL)
foreach(link glm:/usr/include/glm fmt:/usr/include/fmt GL/glcorearb.h:/usr/include/GL/glcorearb.h)
  string(REPLACE ":" ";" link "${link}")
  list(GET link 0 name)
  list(GET link 1 target)
  if(NOT EXISTS ${target})
    message(FATAL_ERROR "${target} is missing: run scripts/build-web.sh, which installs it")
  endif()
  file(CREATE_LINK ${target} ${ZV_WEB_HEADERS}/${name} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
target_include_directories(glm::glm SYSTEM INTERFACE ${ZV_WEB_HEADERS})
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${ZV_WEB_HEADERS})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

# What libc++ 13 lacks of C++20 for our code (<coroutine>, floating-point from_chars).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/platform/web/compat)

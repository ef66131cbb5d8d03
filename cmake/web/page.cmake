# How the browser build links the game (included from src/app): WebGL 2 only, memory that
# grows, the browser's fetch, and the files the game reads packed as preloaded data at the
# paths it reads them from (the baked navigation mesh, the fonts). The navigation mesh is
# baked by the same tool, run under node with the host's files.
set(ZV_BAKE_RUNNER /usr/bin/node --no-experimental-fetch)
target_link_options(bake_city_navmesh PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

set(ZV_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(ZV_WEB_PRELOAD)
foreach(file ${ZV_CITY_NAVMESH_FILE} ${ZV_WEB_FONTS})
  list(APPEND ZV_WEB_PRELOAD "SHELL:--preload-file ${file}@${file}")
endforeach()
target_link_options(zorvane PRIVATE
  -sENVIRONMENT=web -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_zv_console -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,callMain
  -sMODULARIZE=0 ${ZV_WEB_PRELOAD})
add_dependencies(zorvane city_navmesh)
set_property(TARGET zorvane APPEND PROPERTY LINK_DEPENDS ${ZV_CITY_NAVMESH_FILE})

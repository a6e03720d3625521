# The browser build (emcmake). BB_WEB_PREFIX is the folder scripts/web/deps.sh filled with the
# libraries built from Debian's sources; BB_WEB_ASSETS is the asset folder to pack (the web script
# prepares a lighter copy of assets/).
set(BB_WEB_PREFIX "" CACHE PATH "Static WebAssembly libraries (scripts/web/deps.sh)")
set(BB_WEB_ASSETS "${CMAKE_SOURCE_DIR}/assets" CACHE PATH "Asset folder packed into the download")
if(NOT EXISTS "${BB_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "BB_WEB_PREFIX (${BB_WEB_PREFIX}) holds no web libraries: run scripts/web.sh")
endif()
set(BB_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(BB_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# RapidJSON is headers only: the system's copy, seen through a folder that holds nothing else, so no
# other host header can reach the browser build.
set(BB_WEB_RAPIDJSON ${CMAKE_BINARY_DIR}/rapidjson-include)
file(MAKE_DIRECTORY ${BB_WEB_RAPIDJSON})
file(CREATE_LINK /usr/include/rapidjson ${BB_WEB_RAPIDJSON}/rapidjson SYMBOLIC)
set(RAPIDJSON_INCLUDE ${BB_WEB_RAPIDJSON})

add_library(bb_web_deps INTERFACE)
target_include_directories(bb_web_deps SYSTEM INTERFACE ${BB_WEB_PREFIX}/include ${BB_WEB_PREFIX}/include/SDL2)
# Static archives in dependency order: each one before what it uses.
foreach(lib SDL2_ttf freetype SDL2_image SDL2_mixer SDL2 sqlite3 pugixml z mbedcrypto)
  target_link_libraries(bb_web_deps INTERFACE ${BB_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()
target_link_options(bb_web_deps INTERFACE -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sMAX_WEBGL_VERSION=2
                    -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
                    --js-library=${CMAKE_SOURCE_DIR}/web/library.js)

function(bb_add_web_app)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
  add_executable(bearbrawl ${sources})
  target_link_libraries(bearbrawl PRIVATE bb_game bb_web_deps)
  target_compile_options(bearbrawl PRIVATE ${BB_WARNINGS})
  set_target_properties(bearbrawl PROPERTIES SUFFIX ".js")
  # The game files travel as one package beside the program, fetched with a progress report the
  # page turns into its loading bar.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${BB_WEB_ASSETS}/*)
  target_link_options(bearbrawl PRIVATE "--preload-file=${BB_WEB_ASSETS}@/assets"
                      "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']" -sEXIT_RUNTIME=0)
  set_property(TARGET bearbrawl APPEND PROPERTY LINK_DEPENDS ${asset_files})
endfunction()

# The busy-battle frame benchmark in the browser (bash scripts/web.sh bench); not part of the game.
function(bb_add_web_bench)
  add_executable(busy_frames EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/web/busy_frames.cpp)
  target_include_directories(busy_frames PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
  target_link_libraries(busy_frames PRIVATE bb_game bb_web_deps)
  set_target_properties(busy_frames PROPERTIES SUFFIX ".js")
  target_link_options(busy_frames PRIVATE "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" -sEXIT_RUNTIME=0)
endfunction()

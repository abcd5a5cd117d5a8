# The browser build (configured with emcmake, scripts/web-build.sh): the same core and the same
# window backend on SDL2, drawing into a page's canvas, with the browser's own parts for the frame
# loop, the store's persisted copy and the probe. The libraries come prebuilt for WebAssembly in
# SOUK_WEB_PREFIX; nothing here downloads anything.
set(SOUK_WEB_PREFIX "" CACHE PATH "The libraries built for WebAssembly (scripts/web-build.sh)")
foreach(lib SDL2 SDL2_ttf harfbuzz freetype fribidi sqlite3)
  if(NOT EXISTS "${SOUK_WEB_PREFIX}/lib/lib${lib}.a")
    message(FATAL_ERROR "lib${lib}.a is not in SOUK_WEB_PREFIX (${SOUK_WEB_PREFIX}): "
                        "scripts/web-build.sh builds the libraries")
  endif()
endforeach()
find_program(SOUK_PYFTSUBSET pyftsubset REQUIRED)  # Debian package fonts-tools
set(SOUK_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans.ttf is")

set(web_prefix "${SOUK_WEB_PREFIX}")
add_library(souk_web_libs INTERFACE)
target_include_directories(souk_web_libs SYSTEM INTERFACE
  ${web_prefix}/include ${web_prefix}/include/SDL2 ${web_prefix}/include/freetype2
  ${web_prefix}/include/harfbuzz ${web_prefix}/include/fribidi)
target_link_libraries(souk_web_libs INTERFACE
  ${web_prefix}/lib/libSDL2_ttf.a ${web_prefix}/lib/libharfbuzz.a ${web_prefix}/lib/libfreetype.a
  ${web_prefix}/lib/libSDL2.a ${web_prefix}/lib/libfribidi.a)

# The C++ library here lacks a few C++20 headers; src/backends/web/compat fills them, for this
# build only.
target_include_directories(souk_core BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/src/backends/web/compat)
# Clang 14 calls the coroutines it finds through that shim deprecated; they are what it has.
target_compile_options(souk_core PUBLIC -Wno-deprecated-experimental-coroutine)

# The layouts throw on a bad file, and the loaders catch their libraries' errors.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

add_library(souk_sqlite STATIC src/backends/sqlite/sqlite_store.cpp)
target_link_libraries(souk_sqlite PUBLIC souk_core PRIVATE souk_backend_common souk_web_libs ${web_prefix}/lib/libsqlite3.a)

file(GLOB SOUK_SDL_SOURCES CONFIGURE_DEPENDS src/backends/sdl/*.cpp)
add_library(souk_sdl STATIC ${SOUK_SDL_SOURCES})
target_link_libraries(souk_sdl PUBLIC souk_core souk_art souk_local_ads PRIVATE souk_web_libs)

file(GLOB SOUK_WEB_SOURCES CONFIGURE_DEPENDS src/backends/web/*.cpp)
add_library(souk_web STATIC ${SOUK_WEB_SOURCES})
target_link_libraries(souk_web PUBLIC souk_core souk_backend_common PRIVATE souk_web_libs)

# The fonts, cut down to the characters the game can show (Latin, Arabic and its presentation
# forms, punctuation): a tenth of the whole font to download.
set(web_fonts "${CMAKE_BINARY_DIR}/fonts")
set(web_font_files)
foreach(font DejaVuSans DejaVuSans-Bold)
  add_custom_command(
    OUTPUT ${web_fonts}/${font}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_fonts}
    COMMAND ${SOUK_PYFTSUBSET} ${SOUK_FONT_DIR}/${font}.ttf --output-file=${web_fonts}/${font}.ttf
            --unicodes=U+0020-007E,U+00A0-00FF,U+0600-06FF,U+0750-077F,U+2000-206F,U+2190-21FF,U+25A0-25FF,U+FB50-FDFF,U+FE70-FEFF
            --layout-features=* --no-hinting --desubroutinize
    DEPENDS ${SOUK_FONT_DIR}/${font}.ttf
    VERBATIM)
  list(APPEND web_font_files ${web_fonts}/${font}.ttf)
endforeach()
add_custom_target(souk_web_fonts DEPENDS ${web_font_files})

# The page's configuration: the built-in one probes the page's own server (probe.txt beside the
# page); SOUK_WEB_CONFIG gives another, as --config does on the desktop.
set(SOUK_WEB_CONFIG "${CMAKE_SOURCE_DIR}/src/backends/web/config.json" CACHE FILEPATH
    "The configuration the page starts with (ads ids, probe)")

add_executable(souk src/app/web_main.cpp)
target_link_libraries(souk PRIVATE souk_web souk_sdl souk_sqlite souk_runtime souk_headless
                                   souk_web_libs)
add_dependencies(souk souk_web_fonts)
set_target_properties(souk PROPERTIES SUFFIX ".html")
set(web_dir ${CMAKE_SOURCE_DIR}/src/backends/web)
file(GLOB web_layouts CONFIGURE_DEPENDS ${SOUK_ASSET_DIR}/layout/*.json)
set_property(TARGET souk PROPERTY LINK_DEPENDS
  ${web_dir}/shell.html ${web_dir}/page.js ${web_dir}/library_funcs.json ${SOUK_WEB_CONFIG}
  ${web_layouts} ${web_font_files})
target_link_options(souk PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -lidbfs.js -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0 "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/page.js"
  # SDL's browser audio resumes its context on the first touch or click with these.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  -sEXPORTED_RUNTIME_METHODS=[FS]
  "SHELL:--preload-file ${SOUK_ASSET_DIR}/layout@/souk/layout"
  "SHELL:--preload-file ${SOUK_WEB_CONFIG}@/souk/config.json"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@${SOUK_FONT_DIR}/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans-Bold.ttf@${SOUK_FONT_DIR}/DejaVuSans-Bold.ttf")
# The probe's answer on the page's own server.
add_custom_command(TARGET souk POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/probe.txt ${CMAKE_BINARY_DIR}/probe.txt VERBATIM)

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
find_program(SOUK_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(SOUK_WEB_PYTHON python3 REQUIRED)
execute_process(COMMAND ${SOUK_WEB_PYTHON} -c "import fontTools" RESULT_VARIABLE web_no_fonttools
                OUTPUT_QUIET ERROR_QUIET)
if(web_no_fonttools)
  message(FATAL_ERROR "${SOUK_WEB_PYTHON} has no fontTools (Debian package fonttools)")
endif()
find_program(SOUK_NODE node REQUIRED)
set(SOUK_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans.ttf is")

# Built for size: every byte of the program is downloaded before the first frame, and no frame
# of the game is near its budget (bench/README.md). SOUK_WEB_LTO optimises the game's own code
# across its libraries at the link. Emscripten's -Oz alone also marks every function noinline
# (INLINING_LIMIT=1): the start-up's loops then call a function for every pixel and every
# character. With the inliner let back in the program is smaller, and in Node at a phone's size
# the logo draws in 23 ms instead of 105 and the game screen's layout reads in 6.5 ms instead of
# 13.
# (Set as the directory's flags, not as options of the targets made from here on, so that the
# libraries defined before this file was included get them too.)
option(SOUK_WEB_LTO "Link-time optimisation of the game's own code" ON)
set(web_size_flags "-Oz -sINLINING_LIMIT=0")
if(SOUK_WEB_LTO)
  string(APPEND web_size_flags " -flto")
endif()
set(CMAKE_CXX_FLAGS_RELEASE "${web_size_flags} -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "${web_size_flags} -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "${web_size_flags}")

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

# The layouts throw on a bad file, and the loaders catch their libraries' errors: every part of
# the game, the core included, is compiled with the exceptions (code compiled without them
# drops its catch blocks, and an error it means to catch ends the page). All but the artwork:
# it throws and catches nothing and calls nothing of the game's, and its thousands of shapes,
# each a vector freed on the way out, otherwise carry a clean-up path apiece for an exception
# that only a failed allocation could raise (about 6 KB of the program's Brotli; a page out of
# memory ends either way).
string(APPEND CMAKE_CXX_FLAGS " -fwasm-exceptions")
add_link_options(-fwasm-exceptions)
target_compile_options(souk_art PRIVATE -fno-exceptions)

add_library(souk_sqlite STATIC src/backends/sqlite/sqlite_store.cpp)
target_link_libraries(souk_sqlite PUBLIC souk_core PRIVATE souk_backend_common souk_web_libs ${web_prefix}/lib/libsqlite3.a)

file(GLOB SOUK_SDL_SOURCES CONFIGURE_DEPENDS src/backends/sdl/*.cpp)
add_library(souk_sdl STATIC ${SOUK_SDL_SOURCES})
target_link_libraries(souk_sdl PUBLIC souk_core souk_art souk_local_ads PRIVATE souk_web_libs)

file(GLOB SOUK_WEB_SOURCES CONFIGURE_DEPENDS src/backends/web/*.cpp)
add_library(souk_web STATIC ${SOUK_WEB_SOURCES})
target_link_libraries(souk_web PUBLIC souk_core souk_backend_common PRIVATE souk_web_libs)

# The fonts, cut down to the characters the game can draw (scripts/lib/web_glyphs.py: the
# Latin and Arabic ranges, and every character of the layouts' and the sources' texts); the build
# fails when a font lacks one of them. Debian's own interpreter, which has fontTools.
set(web_fonts "${CMAKE_BINARY_DIR}/fonts")
set(web_font_files)
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp
     ${CMAKE_SOURCE_DIR}/src/*.h ${SOUK_ASSET_DIR}/layout/*.json)
foreach(font DejaVuSans DejaVuSans-Bold)
  add_custom_command(
    OUTPUT ${web_fonts}/${font}.ttf
    COMMAND ${SOUK_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/lib/web_glyphs.py
            ${SOUK_FONT_DIR}/${font}.ttf ${web_fonts}/${font}.ttf
            ${CMAKE_SOURCE_DIR}/src ${SOUK_ASSET_DIR}/layout
    DEPENDS ${SOUK_FONT_DIR}/${font}.ttf ${CMAKE_SOURCE_DIR}/scripts/lib/web_glyphs.py
            ${web_text_sources}
    COMMENT "Cutting ${font} down to the game's characters"
    VERBATIM)
  list(APPEND web_font_files ${web_fonts}/${font}.ttf)
endforeach()
add_custom_target(souk_web_fonts DEPENDS ${web_font_files})

# The page's configuration: the built-in one probes the page's own server (probe.txt beside the
# page); SOUK_WEB_CONFIG gives another, as --config does on the desktop.
set(SOUK_WEB_CONFIG "${CMAKE_SOURCE_DIR}/src/backends/web/config.json" CACHE FILEPATH
    "The configuration the page starts with (ads ids, probe)")

# The game's data (every file of the layouts' folder, the configuration, the fonts) is a package
# of its own beside the program, not linked into it: a change of the data changes only the
# package and the page, whose script loads it (scripts/lib/web_site.py puts the loader in the
# page), and the program and its script stay as they were.
set(web_dir ${CMAKE_SOURCE_DIR}/src/backends/web)
file(GLOB_RECURSE web_layouts CONFIGURE_DEPENDS ${SOUK_ASSET_DIR}/layout/*)
set(web_data ${CMAKE_BINARY_DIR}/souk.data)
set(web_data_loader ${CMAKE_BINARY_DIR}/souk-data.js)
add_custom_command(
  OUTPUT ${web_data} ${web_data_loader}
  COMMAND ${SOUK_WEB_PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${web_data}
          --preload ${SOUK_ASSET_DIR}/layout@/souk/layout ${SOUK_WEB_CONFIG}@/souk/config.json
          ${web_fonts}/DejaVuSans.ttf@${SOUK_FONT_DIR}/DejaVuSans.ttf
          ${web_fonts}/DejaVuSans-Bold.ttf@${SOUK_FONT_DIR}/DejaVuSans-Bold.ttf
          --js-output=${web_data_loader}
  DEPENDS ${web_layouts} ${SOUK_WEB_CONFIG} ${web_font_files}
  COMMENT "Packing the game's data (souk.data)"
  VERBATIM)

add_executable(souk src/app/web_main.cpp src/app/window_shape.cpp)
target_link_libraries(souk PRIVATE souk_web souk_sdl souk_runtime souk_headless
                                   souk_web_libs)
set_target_properties(souk PROPERTIES SUFFIX ".html")
set_property(TARGET souk PROPERTY LINK_DEPENDS
  ${web_dir}/shell.html ${web_dir}/page.js ${web_dir}/library_funcs.json)
# SDL's renderer uses no WebGL extension, and enabling every one the browser offers took about
# 190 ms of a phone's start at 4x slower (Emscripten asks for each when the context is made).
set(web_gl_flags -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)
# The optimiser's size passes run again until the program stops shrinking: about 0.9 KB of
# Brotli, a few seconds of the link.
target_link_options(souk PRIVATE ${web_gl_flags} -sBINARYEN_EXTRA_PASSES=--converge
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -lidbfs.js -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0 "SHELL:--shell-file ${web_dir}/shell.html" "SHELL:--pre-js ${web_dir}/page.js"
  # SDL's browser audio needs these (page.js hands it the page's one sound context).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library_funcs.json
  # What the data package's loader calls (the file system is there without a packaged file).
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS,FS_createPath,FS_createDataFile,FS_createPreloadedFile,addRunDependency,removeRunDependency])

# The one-time move of an earlier page's SQLite saves into the page's store, a module of its own
# that the page loads only when the browser's database needs it: the game carries no SQLite.
add_executable(souk_store_move src/app/web_store_move_main.cpp src/app/page_store.cpp)
target_link_libraries(souk_store_move PRIVATE souk_web souk_sqlite souk_headless souk_web_libs)
set_property(TARGET souk_store_move PROPERTY LINK_DEPENDS ${web_dir}/store_move.js)
target_link_options(souk_store_move PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  -sMODULARIZE=1 -sEXPORT_NAME=SoukStoreMove -lidbfs.js -sEXIT_RUNTIME=0
  "SHELL:--pre-js ${web_dir}/store_move.js")

# The page's icons, drawn from the game's logo by the artwork itself, under node.
add_executable(souk_web_icons ${CMAKE_SOURCE_DIR}/tools/web_icons.cpp)
target_link_libraries(souk_web_icons PRIVATE souk_art)
# (One file: this Emscripten's loader asks node's fetch for a path, which it does not take.)
target_link_options(souk_web_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                                           -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
set(web_icons ${CMAKE_BINARY_DIR}/icons)
set(web_icon_files)
foreach(icon icon-192 icon-512 maskable-512 apple-touch-icon-180 favicon-32)
  list(APPEND web_icon_files ${web_icons}/${icon}.pam)
endforeach()
add_custom_command(
  OUTPUT ${web_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_icons}
  # (Run by name: the toolchain's emulator line passes node an option it no longer takes.)
  COMMAND ${SOUK_NODE} $<TARGET_FILE:souk_web_icons> ${web_icons}
  DEPENDS souk_web_icons
  COMMENT "Drawing the page's icons"
  VERBATIM)

# What a web server serves (site/): the files named after their content, each beside its
# Brotli and gzip copies, the icons, the manifest and the service worker
# (scripts/lib/web_site.py), and the probe's answer on the page's own server.
set(web_site_tool ${CMAKE_SOURCE_DIR}/scripts/lib/web_site.py)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${SOUK_WEB_PYTHON} ${web_site_tool} ${CMAKE_BINARY_DIR}/site
          ${CMAKE_BINARY_DIR}/souk.html --icons ${web_icons} --worker ${web_dir}/sw.js
          --extra ${web_dir}/probe.txt --module ${CMAKE_BINARY_DIR}/souk_store_move.js
          --data-loader ${web_data_loader}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS souk souk_store_move ${web_icon_files} ${web_site_tool} ${web_dir}/sw.js
          ${web_dir}/probe.txt ${web_data} ${web_data_loader}
  COMMENT "Making the page's site (site/)"
  VERBATIM)
add_custom_target(souk_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)

# The plainest SDL page (one window, one label), built and served the same way, for the browser
# test's figures (minimal-site/).
add_executable(souk_minimal ${CMAKE_SOURCE_DIR}/tests/web/minimal_page.cpp)
target_link_libraries(souk_minimal PRIVATE souk_web_libs)
add_dependencies(souk_minimal souk_web_fonts)
set_target_properties(souk_minimal PROPERTIES SUFFIX ".html")
set(web_minimal_shell ${CMAKE_SOURCE_DIR}/tests/web/minimal_shell.html)
set_property(TARGET souk_minimal PROPERTY LINK_DEPENDS ${web_minimal_shell} ${web_fonts}/DejaVuSans.ttf)
target_link_options(souk_minimal PRIVATE ${web_gl_flags}
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sMINIFY_HTML=0
  "SHELL:--shell-file ${web_minimal_shell}"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@${SOUK_FONT_DIR}/DejaVuSans.ttf")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/minimal-site.stamp
  COMMAND ${SOUK_WEB_PYTHON} ${web_site_tool} ${CMAKE_BINARY_DIR}/minimal-site
          ${CMAKE_BINARY_DIR}/souk_minimal.html
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/minimal-site.stamp
  DEPENDS souk_minimal ${web_site_tool}
  COMMENT "Making the minimal page's site (minimal-site/)"
  VERBATIM)
add_custom_target(souk_minimal_site ALL DEPENDS ${CMAKE_BINARY_DIR}/minimal-site.stamp)

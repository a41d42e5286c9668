# The fonts the text draws with (platform/text/FontSet.cpp reads them at these paths on Debian), and
# the CJK fallback cut down to what the game's texts use: the browser build packs the cut font, the
# install rules ship it beside the two Latin faces.
set(WAYFARE_LATIN_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                        /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(WAYFARE_FALLBACK_FONT /usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf)

# wayfare_cut_fallback_font(<target>): a target (built with ALL) that writes the cut fallback into the
# calling folder's build folder, and WAYFARE_CUT_FALLBACK (in the caller's scope) naming the file. The
# fallback is 4 MB, of which the texts use a few glyphs (Debian's python3-fonttools cuts it; without
# it the whole font is used).
function(wayfare_cut_fallback_font target)
  execute_process(COMMAND /usr/bin/python3 -c "import fontTools.subset" RESULT_VARIABLE no_fonttools
                  OUTPUT_QUIET ERROR_QUIET)
  if(no_fonttools)
    message(STATUS "no python3-fonttools: the whole CJK fallback font is used")
    add_custom_target(${target})
    set(WAYFARE_CUT_FALLBACK "${WAYFARE_FALLBACK_FONT}" PARENT_SCOPE)
    return()
  endif()
  set(cut "${CMAKE_CURRENT_BINARY_DIR}/fonts/DroidSansFallbackFull.ttf")
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h"
       "${CMAKE_SOURCE_DIR}/content/*.json")
  set(script "${CMAKE_SOURCE_DIR}/src/app/web/SubsetFont.py")
  add_custom_command(OUTPUT "${cut}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_CURRENT_BINARY_DIR}/fonts"
    COMMAND /usr/bin/python3 "${script}" --out "${cut}" --fallback "${WAYFARE_FALLBACK_FONT}"
            --latin ${WAYFARE_LATIN_FONTS} --texts "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/content"
    DEPENDS "${script}" ${WAYFARE_FALLBACK_FONT} ${WAYFARE_LATIN_FONTS} ${texts}
    COMMENT "Cutting the fallback font down to the glyphs the texts use")
  add_custom_target(${target} ALL DEPENDS "${cut}")
  set(WAYFARE_CUT_FALLBACK "${cut}" PARENT_SCOPE)
endfunction()

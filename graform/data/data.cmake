# The graphic form printer's page data (included once, from whichever CMakeLists comes first):
#   graform_fonts  the fonts tools/fontgen rendered (graform/data/fonts_data.cpp, committed)
#   graform_data   BuiltInPageData(): those fonts and the page stream that tools/pagec compiles
#                  from graform/layout/*.lay into the build tree at build time
#   graform_data_test  checks the fonts and the compiled pages against the values grid
include_guard(GLOBAL)

add_library(graform_fonts STATIC ${CMAKE_SOURCE_DIR}/graform/data/fonts_data.cpp)

set(graform_layouts ${CMAKE_SOURCE_DIR}/graform/layout/form1040_page1.lay
                    ${CMAKE_SOURCE_DIR}/graform/layout/form1040_page2.lay)
set(graform_stream ${CMAKE_BINARY_DIR}/graform/page_stream.cpp)
add_custom_command(
  OUTPUT ${graform_stream}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/graform
  COMMAND pagec --out ${CMAKE_BINARY_DIR}/graform graform/layout/form1040_page1.lay
          graform/layout/form1040_page2.lay
  DEPENDS pagec ${graform_layouts}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Compiling the Form 1040 page layouts"
  VERBATIM)

add_library(graform_data STATIC ${CMAKE_SOURCE_DIR}/graform/data/built_in_data.cpp ${graform_stream})
target_link_libraries(graform_data PUBLIC graform_fonts)

taxdesk_test(graform_data_test ${CMAKE_SOURCE_DIR}/graform/data/page_data_test.cpp
             LIBS graform_data pagec_core)

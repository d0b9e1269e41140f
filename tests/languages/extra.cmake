# Language libraries for the tests of the language selection, built under the names the plug-in looks
# for ("<system name>Lng<n>.DLL") into one folder that the tests point the loader at.
set(PLG_TEST_JAZYKY_DIR ${CMAKE_BINARY_DIR}/tests/languages)
set(_plg_jazyky_src ${CMAKE_CURRENT_LIST_DIR})

function(plg_test_jazyk cislo zdroj)
  set(_t plg_test_jazyk${cislo})
  add_library(${_t} MODULE ${_plg_jazyky_src}/${zdroj})
  set_target_properties(${_t} PROPERTIES PREFIX "" SUFFIX ".DLL"
    OUTPUT_NAME PlugVorkan62UniKaprolintLng${cislo}
    LIBRARY_OUTPUT_DIRECTORY ${PLG_TEST_JAZYKY_DIR})
  if(TARGET test_core)
    add_dependencies(test_core ${_t})
  endif()
endfunction()

plg_test_jazyk(3 jazykA.cpp)            # kind A, empty answers for some numbers
plg_test_jazyk(5 jazykCP.cpp)           # kind CP
plg_test_jazyk(6 jazykW.cpp)            # kind W (CtiOznamIDW)
plg_test_jazyk(7 jazykTranslateW.cpp)   # kind W (TranslateW)
plg_test_jazyk(8 jazykNelzeNacist.cpp)  # cannot be loaded
plg_test_jazyk(9 jazykBezExportu.cpp)   # none of the exports

if(TARGET test_core)
  target_compile_definitions(test_core PRIVATE PLG_TEST_JAZYKY_DIR="${PLG_TEST_JAZYKY_DIR}")
endif()

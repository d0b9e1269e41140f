# The translation tests: two language libraries packed as the portal hands them out, the local test portal
# (a node script), and the tools it needs.
set(PLG_PREKLADY_DIR ${CMAKE_BINARY_DIR}/tests/preklady)
if(TARGET test_preklady)
  foreach(_c 12 13)
    set(_t plg_preklady_jazyk${_c})
    set(_jmeno PlugVorkan62UniKaprolintLng${_c})
    add_library(${_t} MODULE ${CMAKE_CURRENT_LIST_DIR}/jazyk/jazykPortal.cpp)
    target_compile_definitions(${_t} PRIVATE JAZYK=${_c})
    set_target_properties(${_t} PROPERTIES PREFIX "" SUFFIX ".DLL" OUTPUT_NAME ${_jmeno}
      LIBRARY_OUTPUT_DIRECTORY ${PLG_PREKLADY_DIR}/knihovny)
    add_custom_command(TARGET ${_t} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E tar cf ${PLG_PREKLADY_DIR}/${_jmeno}.zip --format=zip ${_jmeno}.DLL
      WORKING_DIRECTORY ${PLG_PREKLADY_DIR}/knihovny)
    add_dependencies(test_preklady ${_t})
  endforeach()
  add_dependencies(test_preklady orbeno-host PlugVorkan62UniKaprolint)
  target_compile_definitions(test_preklady PRIVATE
    PREKLADY_DATA_DIR="${PLG_PREKLADY_DIR}"
    PREKLADY_PORTAL_JS="${CMAKE_CURRENT_LIST_DIR}/portal.js"
    PREKLADY_NODE="${TSQL_NODE_EXECUTABLE}"
    PREKLADY_CMAKE="${CMAKE_COMMAND}")
endif()

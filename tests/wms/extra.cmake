# The warehouse tests sit in one sub-folder per part, as the warehouse code does; they stay one program.
if(TARGET test_wms)
  file(GLOB _wms_casti CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/*.cpp)
  target_sources(test_wms PRIVATE ${_wms_casti})
endif()

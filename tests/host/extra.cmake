# The simulated server's walk of the plug-in's own server-side texts installs the plug-in's catalog into a
# simulated database: the host tests link the plug-in and the shared host-test set-up for it.
if(TARGET test_host)
  target_link_libraries(test_host PRIVATE plugin_all host_test)
endif()

# Install rules: `cmake --install` puts the programs in <prefix>/bin, and
# beside vestrel-batch its drawing module, which it finds there. On
# Windows and macOS the window's Qt libraries and plugins are gathered beside
# it (windeployqt on Windows), so the folder runs on a machine without Qt;
# Linux uses the system's Qt.
include(GNUInstallDirs)
install(TARGETS vestrel-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VESTREL_BUILD_WINDOW)
  install(TARGETS vestrel-batch-drawing LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS vestrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  qt_generate_deploy_app_script(TARGET vestrel FILENAME_VARIABLE vestrel_deploy_script NO_UNSUPPORTED_PLATFORM_ERROR)
  install(SCRIPT ${vestrel_deploy_script})
endif()

# cmake --install: the programs, the default data set as packed, the desktop entry, the icons the
# content generator drew and the manual pages, in the usual places under the prefix.
include(GNUInstallDirs)

# The game finds its installed data set from its own folder, so the whole tree can move.
file(RELATIVE_PATH karnok_data_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/karnok)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/shell/paths.cpp PROPERTIES
  COMPILE_DEFINITIONS "KARNOK_DATA_FROM_BIN=\"${karnok_data_from_bin}\"")

install(TARGETS karnok RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET karnok-data)
  install(TARGETS karnok-data RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES dist/karnok.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES dist/karnok-data.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES dist/karnok.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(TARGET karnok_content)
  # The data set as packed, never the folder played in.
  install(DIRECTORY ${KARNOK_DATASET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/karnok)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${KARNOK_CONTENT_SRC}/icons/karnok-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME karnok.png)
  endforeach()
endif()

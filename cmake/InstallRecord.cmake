# What cmake --install wrote, so that the uninstall target can take exactly
# that away again. CMake's own install_manifest.txt lists the files without
# the DESTDIR they went under, so removing what it lists after a staged
# install would remove the files under the real prefix. Instead the install
# writes install_record.txt into the build folder: each file as it was
# written, DESTDIR and all, and each folder the install made, which did not
# exist before it. Installing again before uninstalling keeps the folders of
# the record before.
#
# sag_begin_install_record(FOLDER...) goes before the first install rule,
# with the folders, under the prefix, that the install writes into;
# sag_end_install_record() after the last.
set(SAG_INSTALL_RECORD ${PROJECT_BINARY_DIR}/install_record.txt)

function(sag_begin_install_record)
    install(CODE "
set(sag_made)
foreach(folder IN ITEMS ${ARGN})
    set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${folder}\")
    while(NOT EXISTS \"\${path}\")
        list(APPEND sag_made \"\${path}\")
        get_filename_component(path \"\${path}\" DIRECTORY)
    endwhile()
endforeach()
if(EXISTS \"${SAG_INSTALL_RECORD}\")
    file(STRINGS \"${SAG_INSTALL_RECORD}\" sag_before REGEX \"^folder \")
    list(TRANSFORM sag_before REPLACE \"^folder \" \"\")
    list(APPEND sag_made \${sag_before})
endif()
")
endfunction()

function(sag_end_install_record)
    install(CODE "
set(sag_record)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    string(APPEND sag_record \"file \$ENV{DESTDIR}\${file}\\n\")
endforeach()
list(REMOVE_DUPLICATES sag_made)
foreach(folder IN LISTS sag_made)
    string(APPEND sag_record \"folder \${folder}\\n\")
endforeach()
file(WRITE \"${SAG_INSTALL_RECORD}\" \"\${sag_record}\")
")
    add_custom_target(uninstall
        COMMAND ${CMAKE_COMMAND} -DRECORD=${SAG_INSTALL_RECORD} -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
        COMMENT "Removing what cmake --install wrote"
        VERBATIM)
endfunction()

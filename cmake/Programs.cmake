# How flatsag and hangsag are linked and installed, and the helpers that do
# it: link options only some toolchains take are used only where the linker
# accepts them, so the programs build with any linker, and the C floors of
# the start-up measurement (bench/) are linked exactly as the programs are.
include(CheckLinkerFlag)

# Where the programs and their documents are installed: the usual folders
# under the prefix, or on Windows, where a release is a zip of one folder
# to unpack anywhere, that folder itself.
if(WIN32)
    set(SAG_INSTALL_BINDIR .)
    set(SAG_INSTALL_DOCDIR .)
else()
    set(SAG_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
    set(SAG_INSTALL_DOCDIR ${CMAKE_INSTALL_DOCDIR})
endif()

check_linker_flag(CXX LINKER:--as-needed SAG_LINKER_AS_NEEDED)
check_linker_flag(CXX LINKER:--gc-sections SAG_LINKER_GC_SECTIONS)

# The programs use nothing of the C++ runtime but the decimal conversion of
# std::to_chars, which is linked into them, so that they load only the C
# library and libm.
set(SAG_NO_CXX_RUNTIME_FLAGS -fno-exceptions -fno-rtti)
check_linker_flag(CXX -static-libstdc++ SAG_LINKER_STATIC_LIBSTDCXX)
check_linker_flag(CXX -static-libgcc SAG_LINKER_STATIC_LIBGCC)

# Debian's packaging strips a program of its .comment and .note sections
# (the compilers' version strings) as well as its symbols; cpack and
# cmake --install --strip strip only the symbols. Where the strip tool can
# remove sections, a stripping install removes these too, so that the Debian
# package passes lintian without a word.
set(SAG_STRIP_SECTIONS OFF)
if(CMAKE_STRIP AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    execute_process(COMMAND ${CMAKE_STRIP} --help OUTPUT_VARIABLE sag_strip_help ERROR_QUIET)
    if(sag_strip_help MATCHES "--remove-section")
        set(SAG_STRIP_SECTIONS ON)
    endif()
endif()

# A fully static program for copying onto an instrument computer. It is not
# position-independent: g++ 12's -static-pie links programs that crash at
# start. On Windows the programs are always static: a program finds a DLL
# only beside it or on the PATH, and a field computer has none of the MinGW
# runtime's (libssp-0.dll for the stack protector, libwinpthread-1.dll), so
# each program imports only Windows' own DLLs.
if(SAG_STATIC OR WIN32)
    check_linker_flag(CXX -static SAG_LINKER_STATIC)
    if(SAG_STATIC AND NOT SAG_LINKER_STATIC)
        message(WARNING "SAG_STATIC: this toolchain cannot link statically; "
                        "the programs are linked dynamically")
    elseif(NOT SAG_LINKER_STATIC)
        message(WARNING "this toolchain cannot link statically: the programs need "
                        "the MinGW runtime's DLLs beside them")
    endif()
endif()

if(WIN32)
    # The PE header holds a link time: leave it out, so that two builds of
    # one commit give the same bytes.
    check_linker_flag(CXX LINKER:--no-insert-timestamp SAG_LINKER_NO_TIMESTAMP)
    # The manifest that makes the arguments arrive as typed (cli/).
    enable_language(RC)
endif()

# Link options the programs share with the C floors they are measured
# against in bench/: drop unused libraries and sections, and link statically
# when asked.
function(sag_link_like_programs target)
    if(SAG_LINKER_AS_NEEDED)
        target_link_options(${target} PRIVATE LINKER:--as-needed)
    endif()
    if(SAG_LINKER_GC_SECTIONS)
        target_link_options(${target} PRIVATE LINKER:--gc-sections)
    endif()
    if((SAG_STATIC OR WIN32) AND SAG_LINKER_STATIC)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_link_options(${target} PRIVATE -static)
    endif()
endfunction()

# One of the two programs, from main.cpp of the calling folder, over the
# shape model and the command-line helpers.
function(add_sag_program name)
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE shape cli)
    target_compile_options(${name} PRIVATE ${SAG_NO_CXX_RUNTIME_FLAGS})
    sag_link_like_programs(${name})
    if(SAG_LINKER_STATIC_LIBSTDCXX)
        target_link_options(${name} PRIVATE -static-libstdc++)
    endif()
    if(SAG_LINKER_STATIC_LIBGCC)
        target_link_options(${name} PRIVATE -static-libgcc)
    endif()
    if(WIN32)
        if(SAG_LINKER_NO_TIMESTAMP)
            target_link_options(${name} PRIVATE LINKER:--no-insert-timestamp)
        endif()
        set(resources ${PROJECT_SOURCE_DIR}/cli/utf8_arguments.rc)
        set_source_files_properties(${resources} PROPERTIES
            OBJECT_DEPENDS ${PROJECT_SOURCE_DIR}/cli/utf8_arguments.manifest)
        target_sources(${name} PRIVATE ${resources})
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${SAG_INSTALL_BINDIR})
    if(SAG_STRIP_SECTIONS)
        set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SAG_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${name}>")
        install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                            \"${installed}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
    endif()
endfunction()

# Installs the file source into destination as name.gz, compressed at build
# time as Debian compresses documentation: gzip -9n stores no name or time,
# so the bytes depend on the text alone. Without gzip it goes in as name.
find_program(SAG_GZIP gzip)
if(SAG_GZIP)
    set(SAG_COMPRESSED_SUFFIX .gz)
else()
    set(SAG_COMPRESSED_SUFFIX "")
    message(STATUS "gzip not found: the man pages and the changelog are installed uncompressed")
endif()
function(sag_install_compressed source name destination)
    if(NOT SAG_GZIP)
        install(FILES ${source} DESTINATION ${destination} RENAME ${name})
        return()
    endif()
    set(staged ${PROJECT_BINARY_DIR}/compressed/${name})
    add_custom_command(OUTPUT ${staged}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${staged}
        COMMAND ${SAG_GZIP} -9nf ${staged}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    add_custom_target(compress_${name} ALL DEPENDS ${staged}.gz)
    install(FILES ${staged}.gz DESTINATION ${destination})
endfunction()

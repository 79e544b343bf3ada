# Run by CPack on the staged files, before it packs them. CPack's own stripping
# (CPACK_STRIP_FILES) drops the symbols; this also drops the sections that only
# name the compiler, as Debian's own packaging tools do.
set(program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/zorbel")
if(NOT EXISTS "${program}")
    message(FATAL_ERROR "strip-sections: no ${program} among the staged files")
endif()
execute_process(COMMAND "${CPACK_STRIP}" --remove-section=.comment --remove-section=.note "${program}"
                COMMAND_ERROR_IS_FATAL ANY)

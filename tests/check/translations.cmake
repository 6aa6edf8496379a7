# Extracts the checker's messages from its sources and expects each of them
# translated in every po/*.po. XGETTEXT, MSGCMP: the tools; SOURCE_DIR; WORK:
# a scratch folder.
file(MAKE_DIRECTORY ${WORK})
file(GLOB sources ${SOURCE_DIR}/src/check/*.cpp)
set(pot ${WORK}/kvarnet-check.pot)
execute_process(COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=tr --keyword=trn:1,2
                        --no-location -o ${pot} ${sources}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed: ${errors}")
endif()
file(GLOB catalogues ${SOURCE_DIR}/src/check/po/*.po)
if(NOT catalogues)
  message(FATAL_ERROR "no translations in src/check/po")
endif()
foreach(po IN LISTS catalogues)
  execute_process(COMMAND ${MSGCMP} ${po} ${pot} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${po} lacks messages:\n${errors}")
  endif()
endforeach()

# Packs the generated assets into an APK as a studio's build does: aapt2 puts the folder under
# "assets/" (pictures and sounds stored, other files compressed), zipalign aligns the stored
# entries. -DAAPT2= -DZIPALIGN= -DFRAMEWORK= -DMANIFEST= -DASSETS= -DWORK= -DOUT= [-DLEAVE_OUT=name]
set(assets ${ASSETS})
if(LEAVE_OUT)
  # A copy of the folder without one entry: the APK of a build that lost a picture.
  set(assets ${WORK}/assets)
  file(REMOVE_RECURSE ${assets})
  file(COPY ${ASSETS}/ DESTINATION ${assets} PATTERN ".generated.stamp" EXCLUDE)
  file(REMOVE ${assets}/${LEAVE_OUT})
endif()
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${AAPT2} link -o ${WORK}/unaligned.apk -I ${FRAMEWORK}
                        --manifest ${MANIFEST} -A ${assets}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "aapt2 link failed (${rc}):\n${err}")
endif()
execute_process(COMMAND ${ZIPALIGN} -p -f 4 ${WORK}/unaligned.apk ${OUT}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "zipalign failed (${rc}):\n${err}")
endif()
file(REMOVE ${WORK}/unaligned.apk)
if(LEAVE_OUT)
  file(REMOVE_RECURSE ${assets})
endif()
